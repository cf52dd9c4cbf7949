// The images of the tool buttons: every name the tools palettes, their drop-down lists and the
// alignment section ask for resolves to a drawn image, and every button shows its own.

#include "app/tools/QLPToolsDraftingDataSource.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPDropDownContainerView.h"
#include "ui/controls/QLPDropDownItemView.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPAlignmentPanelViewController.h"
#include "ui/panels/QLPToolsViewController.h"

#include <QFile>
#include <QMap>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage AsImage(const QImage& image)
{
    return image;
}

QImage AsImage(const QPixmap& pixmap)
{
    return pixmap.toImage();
}

QImage Normalised(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Some ink, and a transparent ground at the corners: a glyph, not a blank or a filled square.
void ExpectGlyph(const QString& name, int side)
{
    SCOPED_TRACE(name.toStdString());
    const QImage image = QLPLayerButton::imageNamed(name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(side, side));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(inked, side);
    const QImage large = QLPLayerButton::imageNamed(name + QStringLiteral("@2x"));
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.size(), QSize(2 * side, 2 * side));
    if (!name.endsWith(QLatin1String("-selected"))) {
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

struct ButtonImage {
    const char* outlet;
    const char* image;
};

// The buttons without variants and the images they show.
const ButtonImage kToggleImages[] = {{"arrow", "arrow"}, {"rotate", "rotate"}, {"hand", "hand"},
    {"rect", "rectangle"}, {"text", "text"}, {"ellipse", "ellipse"}, {"irregularpoly", "polygon"},
    {"polyline", "polyline"}, {"bezier", "bezier"}, {"spline", "spline"},
    {"freehandline", "freehand-fitted"}, {"freehandshape", "freehand-shape"}, {"star", "star"},
    {"markerdatum", "marker"}, {"repeatedpaste", "repeated-paste"}, {"editdatum", "edit-datum"},
    {"dropper", "dropper"}, {"zoom", "zoom"}, {"view1to1", "view-1to1"},
    {"dimensionHorizontalButton", "dimension-horizontal"},
    {"dimensionVerticalButton", "dimension-vertical"},
    {"dimensionSlopeButton", "dimension-aligned"},
    {"dimensionPerpendicularButton", "dimension-perpendicular"},
    {"dimensionDiameterButton", "dimension-diameter"},
    {"dimensionRadiusButton", "dimension-radius"},
    {"dimensionCircleMarkButton", "dimension-center-mark"},
    {"dimensionAngularButton", "dimension-angular"}, {"measureButton", "measure"},
    {"alignButt1", "align-left"}, {"alignButt2", "align-right"}, {"alignButt3", "align-top"},
    {"alignButt4", "align-bottom"}, {"alignButt5", "align-vertical-centers"},
    {"alignButt6", "align-horizontal-centers"}, {"alignButt7", "distribute-on-line"},
    {"alignButt8", "rotation-reference"}, {"alignButt9", "select-resize-point"},
    {"alignButt10", "select-point"}};

} // namespace

// Every variant of the "DraftingTools" list has its image and its selected image, at 1x and
// @2x; no two variants share a picture, and the selected one differs from the plain one.
TEST(ToolImages, EveryVariantOfTheDraftingToolsHasItsImages)
{
    const QVariantMap& types = QLPToolsDraftingDataSource::sharedInstance().resourcesDictionary();
    ASSERT_FALSE(types.isEmpty());
    QMap<QString, QImage> seen;
    for (auto type = types.begin(); type != types.end(); ++type) {
        for (const QVariant& entry : type.value().toList()) {
            const QVariantMap variant = entry.toMap();
            const QString plain = variant.value(QStringLiteral("imageName")).toString();
            const QString selected = variant.value(QStringLiteral("selectedImageName")).toString();
            ExpectGlyph(plain, 24);
            ExpectGlyph(selected, 24);
            const QImage image = Normalised(QLPLayerButton::imageNamed(plain));
            EXPECT_NE(image, Normalised(QLPLayerButton::imageNamed(selected)))
                << plain.toStdString();
            for (auto other = seen.begin(); other != seen.end(); ++other)
                EXPECT_NE(image, other.value())
                    << plain.toStdString() << " looks like " << other.key().toStdString();
            seen.insert(plain, image);
        }
    }
    for (int type : {51, 33, 32, 35, 36, 37, 43, 44, 40})
        EXPECT_TRUE(types.contains(QString::number(type))) << type;
    ExpectGlyph(QStringLiteral("checkmark"), 16);
    ExpectGlyph(QStringLiteral("align-to-drawing"), 24);
}

// The palettes' and the alignment section's buttons show their drawn images, each its own,
// and keep their titles as tooltip and accessible name; a drop-down button shows the image of
// the variant it starts with, and its list the images of all its variants.
TEST(ToolImages, EveryToolButtonShowsItsImage)
{
    QLPToolsDraftingViewController drafting;
    QLPToolsDimensionViewController dimension;
    QLPPanelAlignmentViewController alignment;
    QList<QAbstractButton*> buttons = drafting.toolButtons();
    buttons << dimension.toolButtons();
    for (QLPToggleButton* b : alignment.toolButtons())
        buttons << b;
    ASSERT_EQ(buttons.size(), 27 + 9 + 10);

    QMap<QString, QString> expected;
    for (const ButtonImage& row : kToggleImages)
        expected.insert(QString::fromLatin1(row.outlet), QString::fromLatin1(row.image));
    QLPToolsDraftingDataSource& source = QLPToolsDraftingDataSource::sharedInstance();
    QList<QImage> shown;
    for (QAbstractButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->toolTip().isEmpty());
        // The tooltip is the title, followed by the tool's letter where one picks it.
        EXPECT_TRUE(b->toolTip().startsWith(b->accessibleName())) << b->toolTip().toStdString();
        QImage image;
        QString name;
        if (auto* dropDown = qobject_cast<QLPDropDownButton*>(b)) {
            image = AsImage(dropDown->image());
            name = source.resourcesForToolType(int16_t(dropDown->iD()), dropDown->tag())
                       .value(QStringLiteral("imageName"))
                       .toString();
            const QList<QLPDropDownItemView*> rows = dropDown->dropDownContainerView()->items();
            EXPECT_EQ(rows.size(), source.resourcesForToolType(int16_t(dropDown->iD())).size());
            for (QLPDropDownItemView* row : rows)
                EXPECT_FALSE(row->image().isNull());
        } else {
            image = AsImage(static_cast<QLPLayerButton*>(b)->image());
            name = expected.value(b->objectName());
        }
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(Normalised(image), Normalised(QLPLayerButton::imageNamed(name)))
            << "shows something other than " << name.toStdString();
        for (const QImage& other : shown)
            EXPECT_NE(Normalised(image), other);
        shown << Normalised(image);
    }
    EXPECT_FALSE(alignment.alignToDrawingButton()->icon().isNull());
}

// A screen of two pixels a point gets the double-size image at the same size in points; the
// measure tool's stand-in cursor is there, inked at the corner that lies under the mouse.
// Every button whose tool a letter picks names that letter; the others show the bare title.
TEST(ToolImages, ToolTipsNameTheToolLetters)
{
    QLPToolsDraftingViewController drafting;
    QLPToolsDimensionViewController dimension;
    const struct {
        QLPToolsViewController* palette;
        const char* outlet;
        const char* tip;
    } cases[] = {{&drafting, "arrow", "Selection (v)"}, {&drafting, "line", "Line (l)"},
        {&drafting, "marquee", "Marquee (m)"}, {&drafting, "rect", "Rectangle (u)"},
        {&drafting, "ellipse", "Ellipse (e)"}, {&drafting, "freehandline", "Freehand Line (f)"},
        {&drafting, "polyline", "Polyline (y)"}, {&drafting, "zoom", "Zoom (z)"},
        {&drafting, "hand", "Pan (h)"}, {&drafting, "view1to1", "1:1"},
        {&dimension, "dimensionHorizontalButton", "Horizontal Dimension"},
        {&dimension, "measureButton", "Measure"}};
    for (const auto& c : cases) {
        QAbstractButton* b = c.palette->button(QString::fromLatin1(c.outlet));
        ASSERT_NE(b, nullptr) << c.outlet;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.tip)) << c.outlet;
    }
}

// The manual and the keyboard sheet name every tool letter that the palette's buttons show.
TEST(ToolImages, TheManualAndTheKeyboardSheetListEveryToolLetter)
{
    QLPToolsDraftingViewController drafting;
    int lettered = 0;
    for (const char* page : {"Quillon Manual", "Keyboard Shortcuts"}) {
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/help/%1.html")
                       .arg(QString::fromLatin1(page)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QString html = QString::fromUtf8(file.readAll());
        lettered = 0;
        for (QAbstractButton* b : drafting.toolButtons()) {
            const QString tip = b->toolTip();
            if (!tip.endsWith(QLatin1Char(')')) || tip.size() < 4 || tip[tip.size() - 4] != u' ')
                continue;
            ++lettered;
            const QString row = QStringLiteral("<tr><td><b>%1</b></td><td>%2</td>")
                                    .arg(tip.mid(tip.size() - 2, 1), b->accessibleName());
            EXPECT_TRUE(html.contains(row)) << page << ": " << row.toStdString();
        }
    }
    EXPECT_EQ(lettered, 26);
}

TEST(ToolImages, DoubleSizeImagesAndTheMeasureCursor)
{
    const QImage plain = QLPLayerButton::imageNamed(QStringLiteral("line"), 1);
    const QImage large = QLPLayerButton::imageNamed(QStringLiteral("line"), 2);
    EXPECT_EQ(plain.size(), QSize(24, 24));
    EXPECT_EQ(large.size(), QSize(48, 48));
    EXPECT_EQ(large.devicePixelRatio(), 2);
    EXPECT_EQ(large.deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_EQ(QLPLayerButton::imageNamed(QStringLiteral("no such image"), 2), QImage());

    QImage cursor;
    const std::optional<QByteArray> data
        = Bundle::mainBundle().imageDataForResource(QStringLiteral("Measure"));
    ASSERT_TRUE(data);
    ASSERT_TRUE(cursor.loadFromData(*data));
    EXPECT_EQ(cursor.size(), QSize(17, 17));
    EXPECT_GT(qAlpha(cursor.pixel(1, 1)), 128);
}

// The 1:1 button's template image is drawn white on a dark palette and black on a light one;
// the align-to-drawing button's picture takes the text colour of either.
TEST(ToolImages, TemplateImagesFollowTheAppearance)
{
    QLPToolsDraftingViewController drafting;
    QLPPanelAlignmentViewController alignment;
    auto* oneToOne = qobject_cast<QLPLayerButton*>(drafting.button(QStringLiteral("view1to1")));
    ASSERT_NE(oneToOne, nullptr);
    QAbstractButton* chooser = alignment.alignToDrawingButton();
    // The colour of the most opaque pixel of the chooser's picture.
    auto ink = [chooser] {
        const QImage image = chooser->icon().pixmap(QSize(24, 24)).toImage();
        QRgb darkest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(darkest))
                    darkest = image.pixel(x, y);
        return QColor::fromRgba(darkest);
    };
    const Appearance& appearance = AppKitServices::appearance();
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = dark ? appearance.darkPalette() : appearance.lightPalette();
        drafting.view()->setPalette(palette);
        alignment.view()->setPalette(palette);
        EXPECT_EQ(oneToOne->contentTintColor(), QColor(dark ? Qt::white : Qt::black));
        EXPECT_EQ(ink().rgb(), palette.color(QPalette::ButtonText).rgb());
    }
}
