// Fonts drawn through the alias table, metrics from the raw font of DejaVu Sans, and the
// shared font manager's conversions.
#include <gtest/gtest.h>

#include "platform/text/FontAliases.h"
#include "platform/text/FontManager.h"
#include "platform/text/FontMetrics.h"

#include <QFontDatabase>
#include <QRawFont>

// Each row pairs a requested name with the family that should draw it, and the loop checks that
// the name counts as available and that a Font built with it keeps it. The expected families
// assume that the DejaVu and Liberation fonts are installed.
TEST(FontAliases, ReadNamesAreKeptAndDrawnWithInstalledSubstitutes)
{
    struct Case {
        const char* name;
        const char* drawn;
    };
    const Case cases[] = {
        {"Lucida Grande", "DejaVu Sans"},
        {"LucidaGrande", "DejaVu Sans"}, // the PostScript spelling
        {"Helvetica", "Liberation Sans"}, {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier", "Liberation Mono"},
        {"Monaco", "Liberation Mono"}, {"DejaVu Serif", "DejaVu Serif"}, // installed: itself
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(FontAliases::DrawnFamily(name), QString::fromLatin1(c.drawn)) << c.name;
        EXPECT_TRUE(FontAliases::IsAvailable(name)) << c.name;
        // The substitute never replaces the requested name in the Font, so a text set in
        // "Helvetica" still says so although "Liberation Sans" draws it.
        EXPECT_EQ(Font(name, 12).Family(), name);
    }
    // An unknown name is unavailable even though DrawnFamily still answers with a fallback for it,
    // so a family coming back from DrawnFamily doesn't prove that the font exists.
    EXPECT_FALSE(FontAliases::IsAvailable(QStringLiteral("No Such Font Anywhere")));
    EXPECT_FALSE(FontAliases::IsAvailable(QString()));
    EXPECT_EQ(FontAliases::DrawnFamily(QStringLiteral("No Such Font Anywhere")),
        QStringLiteral("DejaVu Sans")); // the pinned application font
    EXPECT_TRUE(FontAliases::AvailableFamilies().contains(QStringLiteral("Lucida Grande")));
}

// FromName splits a face name into family and traits, after a space or a hyphen, and takes
// "Oblique" as italic: "Helvetica-BoldOblique" gives "Helvetica" with kBold | kItalic. The family
// keeps the spelling it came with, so "LucidaGrande-Bold" gives "LucidaGrande" without a space.
TEST(Font, FaceNamesCarryTraits)
{
    struct Case {
        const char* name;
        const char* family;
        unsigned traits;
    };
    const Case cases[] = {
        {"DejaVu Sans Bold", "DejaVu Sans", Font::kBold},
        {"DejaVu Sans Bold Italic", "DejaVu Sans", Font::kBold | Font::kItalic},
        {"Helvetica-BoldOblique", "Helvetica", Font::kBold | Font::kItalic},
        {"LucidaGrande-Bold", "LucidaGrande", Font::kBold},
        {"Times-Italic", "Times", Font::kItalic},
        {"Times-Roman", "Times-Roman", 0}, // an aliased name as it stands
        {"DejaVu Sans", "DejaVu Sans", 0},
    };
    for (const Case& c : cases) {
        Font f;
        ASSERT_TRUE(Font::FromName(QString::fromLatin1(c.name), 9, f)) << c.name;
        EXPECT_EQ(f.Family(), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(f.Traits(), c.traits) << c.name;
        EXPECT_EQ(f.PointSize(), 9);
    }
    Font f;
    // A readable trait suffix isn't enough: the family before it must be available too.
    EXPECT_FALSE(Font::FromName(QStringLiteral("Nowhere Bold"), 9, f));
    // The way back joins the words with spaces, whatever spelling a face name had when it was
    // read.
    EXPECT_EQ(Font(QStringLiteral("Lucida Grande"), 9, true, true).FaceName(),
        QStringLiteral("Lucida Grande Bold Italic"));
}

TEST(FontMetrics, MatchTheRawFontOfDejaVuSans)
{
    const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The reference is opened at 24 pixels and the Font below at 24 points. The metrics agree only
    // because one point is one pixel here, which the pixelSize check confirms.
    const QRawFont reference(path, 24, QFont::PreferNoHinting);
    ASSERT_TRUE(reference.isValid());
    // The alias must give the very same numbers, since DejaVu Sans draws it.
    for (const QString& name : {QStringLiteral("DejaVu Sans"), QStringLiteral("Lucida Grande")}) {
        const Font font(name, 24);
        const FontMetrics m = FontMetrics::For(font);
        EXPECT_DOUBLE_EQ(m.ascent, reference.ascent()) << name.toStdString();
        EXPECT_DOUBLE_EQ(m.descent, reference.descent());
        EXPECT_DOUBLE_EQ(m.leading, reference.leading());
        EXPECT_DOUBLE_EQ(m.xHeight, reference.xHeight());
        EXPECT_DOUBLE_EQ(m.unitsPerEm, reference.unitsPerEm());
        EXPECT_DOUBLE_EQ(font.RawFont().pixelSize(), 24);
        // Widths are the sum of the design advances (of letters that do not kern).
        const QList<quint32> glyphs = reference.glyphIndexesForString(QStringLiteral("Hum"));
        double advance = 0;
        for (const QPointF& a :
            reference.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
            advance += a.x();
        // The sum is compared with a tolerance, unlike the metrics above, which must match to
        // double precision.
        EXPECT_NEAR(FontMetrics::Width(font, QStringLiteral("Hum")), advance, 0.05);
        // Outlines come from the same glyphs.
        const Path outline = font.GlyphOutline(glyphs[0]);
        EXPECT_FALSE(outline.IsEmpty());
        const QRectF box = reference.pathForGlyph(glyphs[0]).controlPointRect();
        const GRect ours = outline.GetBoundingBox();
        EXPECT_NEAR(ours.x, box.x(), 1e-9);
        EXPECT_NEAR(ours.y, box.y(), 1e-9);
        EXPECT_NEAR(ours.width, box.width(), 1e-9);
        EXPECT_NEAR(ours.height, box.height(), 1e-9);
    }
}

namespace {

// A manager that caps sizes, as the application's does while a text is typed.
class CappingFontManager : public FontManager {
public:
    // ConvertFont reaches this override for a pending size change, so a request for 500 comes out
    // as 100.
    Font ConvertToSize(const Font& font, double size) override
    {
        return FontManager::ConvertToSize(font, std::min(size, 100.0));
    }
};

} // namespace

TEST(FontManager, PendingChangesAndConversions)
{
    // This reference belongs to the manager in place now. Once SetShared has run, the test calls
    // Shared() afresh each time.
    FontManager& shared = FontManager::Shared();
    const Font font(QStringLiteral("Lucida Grande"), 12);
    EXPECT_EQ(shared.ConvertFont(font), font); // nothing pending
    EXPECT_EQ(shared.ConvertToFamily(font, QStringLiteral("Helvetica")).Family(),
        QStringLiteral("Helvetica"));
    // A conversion that can't be done, such as to an unknown family or to size 0 below, returns
    // the font unchanged.
    EXPECT_EQ(shared.ConvertToFamily(font, QStringLiteral("Nowhere")), font);
    // The face name supplies family and traits, while the size of 12 comes from the font being
    // converted.
    EXPECT_EQ(shared.ConvertToFace(font, QStringLiteral("DejaVu Serif Italic")),
        Font(QStringLiteral("DejaVu Serif"), 12, false, true));
    EXPECT_EQ(shared.ConvertToSize(font, 0), font);
    EXPECT_EQ(shared.ConvertToHaveTraits(font, Font::kBold).Traits(), Font::kBold);

    FontChange bigger;
    bigger.kind = FontChange::Kind::Size;
    bigger.size = 500;
    shared.SetPendingChange(bigger);
    EXPECT_EQ(shared.ConvertFont(font).PointSize(), 500);

    // A subclass installed as the shared manager takes over.
    FontManager::SetShared(std::make_unique<CappingFontManager>());
    // The pending change is held by the manager object, so the new one has to be given it again.
    FontManager::Shared().SetPendingChange(bigger);
    EXPECT_EQ(FontManager::Shared().ConvertFont(font).PointSize(), 100);

    AttributesChange blue;
    blue.kind = AttributesChange::Kind::ForegroundColor;
    blue.color = TextColor {0, 0, 1, 1};
    FontManager::Shared().SetPendingAttributesChange(blue);
    TextAttributes a;
    a.underlineStyle = 1;
    // Only the pending colour is applied; the underline already in the attributes must survive.
    const TextAttributes converted = FontManager::Shared().ConvertAttributes(a);
    EXPECT_EQ(converted.foregroundColor, blue.color);
    EXPECT_EQ(converted.underlineStyle, 1);

    FontManager::Shared().SetSelectedFont(font, true);
    EXPECT_EQ(FontManager::Shared().SelectedFont(), font);
    EXPECT_TRUE(FontManager::Shared().IsMultiple());
    // Null brings back a manager without pending changes, so the capping one and its state don't
    // leak into later tests.
    FontManager::SetShared(nullptr);
    EXPECT_EQ(FontManager::Shared().PendingChange().kind, FontChange::Kind::None);
}
