/*
 * Draws swatch views into images and checks chosen pixels, and sends clicks to swatch items and to
 * the pattern popover. The fixture supplies a document with one layer and a pattern list holding a
 * single red to blue gradient. Fill models name list entries by a one-based index, so that
 * gradient is number 1. Wells bound to the document take their fill from the selected shapes, or
 * from the document when no selected shape supplies one. The item and popover tests need no
 * document and record what reaches their delegates.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/shapes/CQLFillShape.h"
#include "ui/panels/attributes/QLPFillModelView.h"
#include "ui/panels/attributes/QLPGradientPreviewView.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"
#include "ui/panels/attributes/QLPatternPopover.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace edit_test;

namespace {

// Fixes the view at 40 by 40, so (20, 20) in the tests is the middle of the swatch.
QImage Grab(QWidget& view)
{
    view.resize(40, 40);
    return view.grab().toImage();
}

// Compares channel by channel and leaves alpha out; the default tolerance leaves room for
// antialiased edges.
bool Near(QColor a, QColor b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// On the red diagonal: red, mostly covered.
bool Reddish(QColor c)
{
    return c.red() > 200 && c.green() < 170 && c.blue() < 170;
}

FillModel Colour(float r, float g, float b, float opacity = 1)
{
    return FillModel(1, 1, RGBAColor {r, g, b, opacity});
}

class SwatchViews : public ::testing::Test {
protected:
    SwatchViews()
    {
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
        TDynamicArray<GradientStop> stops;
        // A stop is red, green, blue, alpha, then position: opaque red at 0, opaque blue at 1.
        stops.Append(GradientStop {1, 0, 0, 1, 0});
        stops.Append(GradientStop {0, 0, 1, 1, 1});
        // Put at position 0 of the list, which a fill model names as index 1.
        fDoc.InsertPattern(new CGradientPattern(1, stops, 0, 0.5, 0.5), 0);
    }
    ~SwatchViews() override { fDoc.Close(); }

    // Adds a filled, selected shape in front. Locking comes last, so the fill and the selection
    // are applied while the shape is still unlocked.
    CQLShape* AddFilled(const FillModel& fill, bool locked)
    {
        auto* shape = new CQLFillShape;
        shape->fShapeType = 20;
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        shape->SetFillModel(fill);
        fLayer->SelectShape(shape, false);
        shape->SetLocked(locked);
        return shape;
    }

    CDocument fDoc;
    Layer* fLayer = nullptr;
};

TEST_F(SwatchViews, NoFillIsWhiteWithARedDiagonal)
{
    QLPFillModelView view;
    view.setFillModel(FillModel());
    const QImage image = Grab(view);
    EXPECT_TRUE(Reddish(image.pixelColor(20, 20))) << image.pixelColor(20, 20).name().toStdString();
    // (10, 30) and (30, 10) lie on the other diagonal, so white there shows that the red line runs
    // from top left to bottom right.
    EXPECT_TRUE(Near(image.pixelColor(10, 30), Qt::white));
    EXPECT_TRUE(Near(image.pixelColor(30, 10), Qt::white));
}

TEST_F(SwatchViews, ColourIgnoresOpacity)
{
    QLPFillModelView view;
    // If the 0.3 opacity were applied, the colour would mix with what lies behind it and miss the
    // tolerance of 3.
    view.setFillModel(Colour(0, 0.5f, 1, 0.3f));
    EXPECT_TRUE(Near(Grab(view).pixelColor(20, 20), QColor::fromRgbF(0, 0.5f, 1), 3));
}

// A file's index may name no entry: the none swatch, never a read past the list.
TEST_F(SwatchViews, PatternIndexNamingNoEntryDrawsTheNoneSwatch)
{
    // The list now holds the gradient and a null entry. Of the one-based indexes tried, 0 and -3
    // fall below the start, 3 and 99 past the end, and 2 names the null entry.
    fDoc.GetPatternList()->Append(nullptr);
    for (int index : {0, -3, 3, 99, 2}) {
        QLPFillModelView view;
        view.setDocument(&fDoc);
        // The green in the model must not show either: an index without an entry does not fall
        // back to the model's colour.
        view.setFillModel(FillModel(2, index, RGBAColor {0, 1, 0, 1}));
        const QImage image = Grab(view);
        EXPECT_TRUE(Reddish(image.pixelColor(20, 20))) << index;
        EXPECT_TRUE(Near(image.pixelColor(10, 30), Qt::white)) << index;
    }
}

// At angle 0 the drawing angle is 450, a full turn plus 90, so the gradient runs upwards.
// Reversed, it starts with blue at the bottom and ends with red at the top.
TEST_F(SwatchViews, LinearGradientIsDrawnReversedAt450MinusItsAngle)
{
    QLPFillModelView view;
    view.setDocument(&fDoc);
    view.setFillModel(FillModel(2, 1, 1, 1));
    const QImage image = Grab(view);
    // Angle 0: the first stop (red) at the top, the last (blue) at the bottom.
    EXPECT_GT(image.pixelColor(20, 3).red(), 200);
    EXPECT_GT(image.pixelColor(20, 36).blue(), 200);
    // Equal colours at both ends of a row show that the gradient has no sideways part.
    EXPECT_TRUE(Near(image.pixelColor(3, 20), image.pixelColor(36, 20), 4));
}

TEST_F(SwatchViews, DrawingPatternWinsOverTheList)
{
    // One pixel, bytes in the order red, green, blue, alpha, repeated over the whole swatch.
    const uint8_t green[4] = {0, 255, 0, 255};
    CPixelPattern pixel(8, 1, 1, 0.0f, green);
    QLPFillModelView view;
    view.setDrawingPattern(&pixel);
    // Index 0 names no list entry, so the green can only come from the drawing pattern.
    view.setFillModel(FillModel(2, 0, 1, 1));
    EXPECT_TRUE(Near(Grab(view).pixelColor(20, 20), Qt::green, 30));
}

TEST_F(SwatchViews, SelectionWellsShowTheFirstQualifyingShape)
{
    QLPFillColorView fill;
    fill.setDocument(&fDoc);
    // With no shape selected the well reports the document's own fill.
    fDoc.SetFillModel(Colour(0, 0, 1));
    EXPECT_EQ(fill.fillModel(), Colour(0, 0, 1));
    // The locked red shape is passed over, so the well shows the unlocked green one and not the
    // document's blue.
    AddFilled(Colour(1, 0, 0), true);
    AddFilled(Colour(0, 1, 0), false);
    EXPECT_TRUE(Near(Grab(fill).pixelColor(20, 20), Qt::green, 3));
    // Both start at 7, a value not expected back, so the call has to write each of them. The index
    // comes back zero-based: the model's 1 becomes 0.
    int index = 7, type = 7;
    fill.getFillIndex(&index, &type);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(type, 1);
}

TEST_F(SwatchViews, LineHasNoParallelFillSoTheDocumentsShows)
{
    FillModel documentFill = Colour(0.2f, 0.4f, 0.6f);
    fDoc.SetParallelLineFillModel(documentFill);
    CQLShape* line = NewLine(0, 0, 10, 10);
    fLayer->AddShape(line, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    fLayer->SelectShape(line, false);
    QLPParallelColorView view;
    view.setDocument(&fDoc);
    // The selected line has no value of its own to offer, so the view falls back to the document's
    // parallel fill instead of showing an empty one.
    EXPECT_EQ(view.fillModel(), documentFill);
}

// Components are clamped to 0..1, then scaled and rounded. For (1.5, -0.25, 0.5) red becomes 255,
// green 0 and blue 127.5, which rounds to 128, or 80 in hex. In CMYK the largest component is 1,
// so black is 0, magenta 100 and yellow 50.
TEST(ColorToolTip, ValuesAreRoundedAndClamped)
{
    struct Case {
        QColor colour;
        const char* text;
    } cases[] = {
        {QColor::fromRgbF(1, 0, 0), "RGB: 255, 0, 0\nCMYK: 0, 100, 100, 0\nHex: #FF0000"},
        {QColor::fromRgbF(1, 1, 1), "RGB: 255, 255, 255\nCMYK: 0, 0, 0, 0\nHex: #FFFFFF"},
        // Extended components would wrap past 255.
        {QColor::fromRgbF(1.5f, -0.25f, 0.5f), "RGB: 255, 0, 128\nCMYK: 0, 100, 50, 0\nHex: #FF0080"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QLPColorViewItem::toolTipForColor(c.colour).toStdString(), c.text);
    // Without a colour every number is zero, the black part of CMYK included.
    EXPECT_EQ(QLPColorViewItem::toolTipForColor(std::nullopt).toStdString(),
        "RGB: 0, 0, 0\nCMYK: 0, 0, 0, 0\nHex: #000000");

    QLPColorViewItem item;
    item.setColor(QColor(Qt::white));
    // Having a colour is not enough; the text stays empty until tool tips are switched on.
    EXPECT_TRUE(item.stringForToolTip().isEmpty());
    item.setProvideToolTip(true);
    EXPECT_TRUE(item.stringForToolTip().endsWith(QStringLiteral("#FFFFFF")));
}

// Adds a word to one log per call, so a single string shows both which calls came and in what
// order.
class Clicks : public QLPSwatchesItemDelegate {
public:
    void clickWithAnItem(QLPSwatchesItem*) override { log += "click "; }
    void doubleClickWithAnItem(QLPSwatchesItem*) override { log += "double "; }
    QMenu* contextMenuWithAnItem(QLPSwatchesItem*) override
    {
        log += "menu ";
        // Null leaves the item no menu to pop up, so the test cannot stall on an open menu.
        return nullptr;
    }
    std::string log;
};

TEST(SwatchItem, ClicksReachTheDelegate)
{
    Clicks clicks;
    QLPNoFillItem item;
    item.resize(30, 30);
    // Without a delegate the click is simply dropped; the log stays empty because the recorder is
    // not attached yet.
    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.log, "");
    item.setDelegate(&clicks);
    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(&item, Qt::LeftButton, {}, QPoint(10, 10));
    // Meta is the Control key on macOS, so a Control-click asks for the context menu just as a
    // right click does.
    QTest::mouseClick(&item, Qt::LeftButton, Qt::MetaModifier, QPoint(10, 10));
    QTest::mouseClick(&item, Qt::RightButton, {}, QPoint(10, 10));
    // A double click: a press, then the double-click press.
    EXPECT_EQ(clicks.log, "click double menu menu ");
}

TEST(SwatchItem, SelectionBorderAndNoFillLook)
{
    QLPNoFillItem item;
    item.resize(30, 30);
    item.setSelected(true);
    EXPECT_EQ(item.borderWidth(), 2.0);
    // The highlight is taken from the active colour group, so the border does not depend on
    // whether the window is active.
    EXPECT_EQ(item.borderColor(), item.palette().color(QPalette::Active, QPalette::Highlight));
    item.setSelected(false);
    EXPECT_EQ(item.borderWidth(), 1.0);
    EXPECT_EQ(item.borderColor(), QColor::fromRgbF(0, 0, 0, 0.2));
    const QImage image = item.grab().toImage();
    // At 30 by 30 the middle is (15, 15), and (8, 22) lies on the other diagonal, clear of the red
    // line.
    EXPECT_TRUE(Reddish(image.pixelColor(15, 15))) << image.pixelColor(15, 15).name().toStdString();
    EXPECT_TRUE(Near(image.pixelColor(8, 22), Qt::white));
}

TEST(GradientPreview, ReverseRotatedReversesStopsAndAngle)
{
    QLPGradient g;
    g.setElements({QLPGradientElement(0, Qt::red, 1), QLPGradientElement(1, Qt::blue, 0.5)});
    g.setLinearAngle(90);
    QLPGradientReverseRotatedView view;
    view.setGradient(g);
    // 450 less the gradient's 90 gives 360.
    EXPECT_EQ(view.drawingAngle(), 360);
    ASSERT_TRUE(view.drawingStops());
    const QGradientStops& stops = *view.drawingStops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0].first, 0);
    // The last stop, blue at 1, moves to 0, and its separate alpha of 0.5 is folded into the drawn
    // colour.
    EXPECT_EQ(stops[0].second, QColor::fromRgbF(0, 0, 1, 0.5));
    EXPECT_EQ(stops[1].second, QColor(Qt::red));
    QLPGradientLinearPreviewView linear;
    // The gradient is now radial and still has angle 90, yet this preview draws it as a straight
    // bar at angle 0.
    g.setLinear(false);
    linear.setGradient(g);
    EXPECT_TRUE(linear.drawsLinear());
    EXPECT_EQ(linear.drawingAngle(), 0);
}

class Picks : public QLPatternPopoverDelegate {
public:
    // Asks for the selection at the moment of closing, so the list shows both how often the
    // popover closed and what was picked.
    void closePop(QLPatternPopover* popover) override { picked.push_back(popover->getSelectedItem()); }
    std::vector<int64_t> picked;
};

TEST(PatternPopover, ClickSelectsAndDoubleClickCloses)
{
    Picks picks;
    QLPatternPopover popover;
    popover.setDelegate(&picks);
    popover.viewWillAppear();
    // With no patterns there is nothing to select, which the popover reports as kNoSelection and
    // not as 0.
    EXPECT_TRUE(popover.items().isEmpty());
    EXPECT_EQ(popover.selectedItemIndex(), QLPatternPopover::kNoSelection);
    popover.setPatsArray({*QLPPixelPattern::newPat(), *QLPPixelPattern::newPat()});
    // Appearing again builds the items for the new patterns and selects the first.
    popover.viewWillAppear();
    ASSERT_EQ(popover.items().size(), 2);
    EXPECT_EQ(popover.selectedItemIndex(), 0);
    QTest::mouseClick(popover.items()[1], Qt::LeftButton);
    EXPECT_EQ(popover.selectedItemIndex(), 1);
    // A single click only moves the selection; the double click is what closes the popover.
    EXPECT_TRUE(picks.picked.empty());
    QTest::mouseDClick(popover.items()[1], Qt::LeftButton);
    EXPECT_EQ(picks.picked, std::vector<int64_t> {1});
}

} // namespace
