/*
 * Turns a stored font value into what Qt draws and measures with. The family name stays as it was
 * given: ToQFont puts the installed family in its place and rescales the size, RawFont caches the
 * outcome, and GlyphOutline reads its shapes from there. FromName goes the other way, from a face
 * name to family and traits, and relies on FontAliases to tell when what is left of the name is a
 * family.
 */
#include "platform/text/Font.h"

#include "platform/text/FontAliases.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace {

// Logical dots per inch of the font engine: text space is 72 to the inch, so point sizes
// are scaled by 72 / dpi to give glyphs as many pixels as the size has points.
double FontDpi()
{
    // Measured once, on the first call. At 96 dpi the 72 point probe is 96 pixels high, so ToQFont
    // asks for 12 * 72 / 96 = 9 points to get 12 pixels.
    static const double dpi = [] {
        QFont probe(QStringLiteral("DejaVu Sans"));
        probe.setPointSizeF(72);
        const double pixels = QRawFont::fromFont(probe).pixelSize();
        return pixels > 0 ? pixels : 72.0;
    }();
    return dpi;
}

// Holds the stored family and size, not the drawn ones, so two names drawn by the same installed
// font have separate entries.
struct RawKey {
    QString family;
    double size;
    unsigned traits;
    friend bool operator==(const RawKey&, const RawKey&) = default;
};

size_t qHash(const RawKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.size, k.traits);
}

// Style words that name traits at the end of a face name.
struct StyleWord {
    const char* word;
    unsigned traits;
};
// The order does not matter: FromName wants a space or hyphen before the word, so "Italic" cannot
// match inside "BoldItalic".
const StyleWord kStyleWords[] = {
    {"BoldItalic", Font::kBold | Font::kItalic},
    {"BoldOblique", Font::kBold | Font::kItalic},
    {"Bold", Font::kBold},
    {"Italic", Font::kItalic},
    {"Oblique", Font::kItalic},
    {"Regular", 0},
    {"Roman", 0},
    {"Book", 0},
    {"Plain", 0},
};

} // namespace

Font::Font(const QString& family, double pointSize, bool bold, bool italic)
    : fFamily(family)
    , fPointSize(pointSize)
    , fBold(bold)
    , fItalic(italic)
{
}

Font Font::SystemFont(double pointSize)
{
    return Font(QGuiApplication::font().family(), pointSize);
}

// Tries the whole name first, then strips style words from the end until a family is available. If
// only the plain family is known, "DejaVu Sans Bold Italic" loses "Italic", then "Bold", and gives
// DejaVu Sans with both traits. Four rounds allow three stripped words at most; out is untouched
// on failure.
bool Font::FromName(const QString& name, double pointSize, Font& out)
{
    QString family = name.trimmed();
    unsigned traits = 0;
    for (int guard = 0; guard < 4 && !family.isEmpty(); ++guard) {
        if (FontAliases::IsAvailable(family)) {
            out = Font(family, pointSize, traits & kBold, traits & kItalic);
            return true;
        }
        // Strip one style word: "Family Bold", "Family-BoldItalic".
        bool stripped = false;
        for (const StyleWord& w : kStyleWords) {
            const QString word = QString::fromLatin1(w.word);
            // The name must be longer than the word, or the index of the character before it would
            // be negative.
            if (family.size() > word.size() && family.endsWith(word, Qt::CaseInsensitive)) {
                const QChar before = family[family.size() - word.size() - 1];
                if (before == u' ' || before == u'-') {
                    family.chop(word.size() + 1);
                    family = family.trimmed();
                    traits |= w.traits;
                    stripped = true;
                    break;
                }
            }
        }
        if (!stripped)
            break;
    }
    return false;
}

QString Font::FaceName() const
{
    if (fBold && fItalic)
        return fFamily + QStringLiteral(" Bold Italic");
    if (fBold)
        return fFamily + QStringLiteral(" Bold");
    if (fItalic)
        return fFamily + QStringLiteral(" Italic");
    return fFamily;
}

Font Font::WithFamily(const QString& family) const
{
    Font f = *this;
    f.fFamily = family;
    return f;
}

Font Font::WithPointSize(double pointSize) const
{
    Font f = *this;
    f.fPointSize = pointSize;
    return f;
}

// Replaces both traits rather than adding to them; other bits are ignored.
Font Font::WithTraits(unsigned traits) const
{
    Font f = *this;
    f.fBold = traits & kBold;
    f.fItalic = traits & kItalic;
    return f;
}

QString Font::DrawnFamily() const
{
    return FontAliases::DrawnFamily(fFamily);
}

QFont Font::ToQFont() const
{
    QFont f(DrawnFamily());
    // Sizes from files are not trusted: glyphs are drawn at most kMaxDrawnSize points.
    const double size = fPointSize > 0 ? std::min(fPointSize, kMaxDrawnSize) : 12;
    // A size that is not a number fails the comparison above and is drawn at 12 too.
    f.setPointSizeF(size * 72.0 / FontDpi());
    f.setBold(fBold);
    f.setItalic(fItalic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QRawFont Font::RawFont() const
{
    static QHash<RawKey, QRawFont> cache;
    const RawKey key {fFamily, fPointSize, Traits()};
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QRawFont raw = QRawFont::fromFont(ToQFont());
    cache.insert(key, raw);
    return raw;
}

Path Font::GlyphOutline(uint32_t glyph) const
{
    Path out;
    const QRawFont raw = RawFont();
    if (raw.isValid())
        out.AddQPainterPath(raw.pathForGlyph(glyph));
    return out;
}
