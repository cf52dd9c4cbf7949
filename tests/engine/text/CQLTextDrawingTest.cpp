/*
 * Checks what a text paints and where, mostly by redrawing it into a recording context and then
 * counting the logged calls by name, colour and line width. Pixel tests draw into a real bitmap
 * instead, to see clipping and mirroring. The same frames also serve to test the overflow marker
 * and link ports as handles, the connectors between linked frames, and the conversion of glyphs to
 * outline shapes. The recording context is shared within a test, so its log has to be cleared
 * before each redraw that is counted separately.
 */
#include "engine/text/TextTestSupport.h"

#include "engine/imaging/ImageIS.h"
#include "engine/imaging/PrintingIS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/text/GlyphOutlineShapes.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "platform/graphics/BitmapGraphicsContext.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace text_test;

namespace {

class TextDrawing : public ::testing::Test {
protected:
    TestServices fServices;
    TestLayer fLayer;
    RecordingGraphicsContext fContext;
};

const QString kFiveLines = QStringLiteral("one\ntwo\nthree\nfour\nfive");
// Built from the constant above, which has to stay first: objects in one source file are
// initialised in the order of their definitions.
const QString kEightLines = kFiveLines + QStringLiteral("\nsix\nseven\neight");

// Counts the calls with the given name whose stroke or fill colour, as it was at the time of the
// call, matches within 1e-6. A negative width accepts every line width; otherwise the width has to
// match exactly.
size_t CountPainted(const RecordingGraphicsContext& context, const char* name, bool stroke,
    double red, double green, double blue, double width = -1)
{
    size_t n = 0;
    for (const RecordedCall& call : context.Calls()) {
        if (call.name != name)
            continue;
        const auto& c = stroke ? call.state.stroke.color : call.state.fill.color;
        if (std::fabs(c[0] - red) < 1e-6 && std::fabs(c[1] - green) < 1e-6
            && std::fabs(c[2] - blue) < 1e-6 && (width < 0 || call.state.lineWidth == width))
            ++n;
    }
    return n;
}

// The overflow line is told apart by its colour and width: pure red, 2 wide.
size_t RedLines(const RecordingGraphicsContext& context)
{
    return CountPainted(context, "StrokePath", true, 1, 0, 0, 2);
}

TEST_F(TextDrawing, OverflowLineOnlyOnScreenAndOnlyWhenNothingTakesTheRest)
{
    struct Case {
        const char* what;
        bool screen;
        bool hideClipped;
        bool chained;
        size_t lines;
    };
    const Case cases[] = {
        {"screen", true, false, false, 1},
        {"print", false, false, false, 0},
        {"hidden bounds", true, true, false, 0},
        {"passed on", true, false, true, 0},
    };
    // Each case changes one condition against the first, which is the one that shows the line.
    for (const Case& c : cases) {
        fLayer.fHideClippedBounds = c.hideClipped;
        auto text = MakeText(CoordRect(0, 0, 30, 200), 1, kFiveLines, &fLayer);
        // Made in every case but linked in just one. It is not redrawn itself, so nothing it would
        // paint is counted.
        auto next = MakeText(CoordRect(100, 0, 130, 200), 1, {}, &fLayer);
        if (c.chained)
            Chain(text.get(), next.get());
        fContext.ClearLog();
        if (c.screen) {
            ScaledQuartzIS is(fContext, 1);
            text->Redraw(&is, nullptr, nullptr);
        } else {
            PrintingIS is(false, false, fContext, 1, 1);
            text->Redraw(&is, nullptr, nullptr);
        }
        EXPECT_EQ(RedLines(fContext), c.lines) << c.what;
        // Makes sure that a count of zero lines does not come from a redraw that painted nothing
        // at all.
        EXPECT_GE(fContext.Count("DrawGlyphRun"), 1u) << c.what;
    }
    // A text that fits draws no line.
    fLayer.fHideClippedBounds = false;
    auto fits = MakeText(CoordRect(0, 0, 300, 200), 1, kFiveLines, &fLayer);
    fContext.ClearLog();
    ScaledQuartzIS is(fContext, 1);
    fits->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(RedLines(fContext), 0u);
}

TEST_F(TextDrawing, MirroredTextTurnsByThePlusAngleAndPlainTextByTheMinusAngle)
{
    for (const bool mirrored : {false, true}) {
        auto text = MakeText(CoordRect(0, 0, 100, 200), 1, QStringLiteral("turn"), &fLayer);
        text->fAngle = 30;
        text->SetFlipFlags(mirrored ? 1 : 0);
        fContext.ClearLog();
        ScaledQuartzIS is(fContext, 1);
        text->Redraw(&is, nullptr, nullptr);
        const RecordedCall* glyphs = fContext.Last("DrawGlyphRun");
        ASSERT_NE(glyphs, nullptr);
        EXPECT_EQ(glyphs->text, "turn");
        const AffineTransform& m = glyphs->state.ctm;
        // For 30 degrees, a and b are about 0.866 and -0.5 in plain text, and -0.866 and 0.5 in
        // mirrored text, while d is 0.866 in both.
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        EXPECT_NEAR(m.a, mirrored ? -c : c, 1e-6) << mirrored;
        EXPECT_NEAR(m.b, mirrored ? s : -s, 1e-6) << mirrored;
        EXPECT_NEAR(m.d, c, 1e-6) << mirrored;
        // About the frame's centre: the container's centre (97, 47), 3 units inside a
        // 200 x 100 frame, lands there (the screen's bracket adds half a pixel).
        const GPoint centre = m.Map(97, 47);
        // The matrix entries above do not reveal the pivot: a turn about a corner would have the
        // same a, b and d, but would move the centre.
        EXPECT_NEAR(centre.x, 100.5, 1e-3);
        EXPECT_NEAR(centre.y, 50.5, 1e-3);
    }
}

// Dark pixels of the text drawn into a white 100 x 100 grey bitmap, y down: left of x = 30,
// right of it, and below y = 62.
struct Ink {
    int left = 0;
    int right = 0;
    // Counted on top of left or right, so a dark pixel down there adds to two of the fields.
    int below = 0;
};

// Draws the text in black on white, so a pixel darker than mid grey counts as ink.
Ink DrawnInk(CQLText& text)
{
    auto bitmap = BitmapGraphicsContext::Create(nullptr, 100, 100, 8, 100,
        ColorSpace::CreateDeviceGray(), MakeBitmapInfo(ImageAlphaInfo::None));
    bitmap->SetRGBFillColor(1, 1, 1, 1);
    bitmap->FillRect(GRect {0, 0, 100, 100});
    // A bitmap context has its origin at the bottom left. Moving up by 100 and flipping makes y
    // run down, so that a text coordinate matches the image row of the same number.
    bitmap->TranslateCTM(0, 100);
    bitmap->ScaleCTM(1, -1);
    {
        // The inner scope destroys the imaging system before the pixels are read.
        ImageIS is(*bitmap, GRect {0, 0, 100, 100}, 1);
        text.Redraw(&is, nullptr, nullptr);
    }
    const QImage& image = bitmap->GetQImage();
    Ink ink;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                (x < 30 ? ink.left : ink.right) += 1;
                // Rows 60 to 62 are left out, so a soft edge right under a frame that ends at 60
                // does not count as overflow.
                ink.below += y > 62 ? 1 : 0;
            }
    return ink;
}

// At font size 40 the second line crosses the bottom of a frame 60 high. The "L" has most of its
// ink at the left, so mirroring about the centre at x = 30 moves the ink to the right half.
TEST_F(TextDrawing, PixelsAreClippedToAFixedFrameAndMirroredAboutItsCentre)
{
    const TextAttributes big = Attributes(40);
    auto plain = MakeText(CoordRect(0, 0, 60, 60), 1, QStringLiteral("L\nL"), &fLayer, big);
    const Ink straight = DrawnInk(*plain);
    EXPECT_GT(straight.left, 50);
    EXPECT_GT(straight.left, 2 * straight.right);
    EXPECT_EQ(straight.below, 0); // the second line is cut at the frame

    plain->SetFlipFlags(1);
    const Ink mirrored = DrawnInk(*plain);
    EXPECT_GT(mirrored.right, 2 * mirrored.left);

    // An auto-size text is not clipped.
    auto loose = MakeText(CoordRect(0, 0, 60, 60), 0, QStringLiteral("L\nL"), &fLayer, big);
    // Fits the frame to both lines, so the second "L" now reaches below y = 62.
    loose->AdjustFrameToText(1);
    EXPECT_GT(DrawnInk(*loose).below, 0);
}

TEST_F(TextDrawing, HiddenTextDrawsNothingAndOutlineModeStrokesTheFrameOnly)
{
    auto text = MakeText(CoordRect(0, 0, 20, 40), 0, QStringLiteral("auto"), &fLayer);
    ScaledQuartzIS is(fContext, 1);
    // Hiding wins over the outline mode: the same parameters stroke a frame below, once the layer
    // shows its texts again.
    fLayer.fTextHidden = true;
    RedrawParams outline;
    outline.fMode = 4;
    text->Redraw(&is, nullptr, &outline);
    EXPECT_TRUE(fContext.Calls().empty());

    fLayer.fTextHidden = false;
    text->Redraw(&is, nullptr, &outline);
    // The frame is stroked exactly once, in grey and 1 wide, and no glyph run is drawn with it.
    EXPECT_EQ(CountPainted(fContext, "StrokePath", true, 0.54, 0.54, 0.54, 1), 1u);
    EXPECT_EQ(fContext.Count("DrawGlyphRun"), 0u);

    // Normally an unselected auto-size text has no frame line, only its glyphs.
    fContext.ClearLog();
    text->Redraw(&is, nullptr, nullptr);
    // No width is given here, so a grey line of any thickness would be found.
    EXPECT_EQ(CountPainted(fContext, "StrokePath", true, 0.54, 0.54, 0.54), 0u);
    EXPECT_EQ(fContext.Count("DrawGlyphRun"), 1u);
    // While edited the editor draws the glyphs.
    text->fEditing = 1;
    fContext.ClearLog();
    text->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(fContext.Count("DrawGlyphRun"), 0u);
}

// With a scale of 2, the frame of 40 x 200 units covers 80 x 400 view units. Eight lines do not
// fit into it, so it shows the overflow marker as well as the selection.
TEST_F(TextDrawing, SelectedFixedFramesShowFrameMarkerAndPortsInViewUnits)
{
    fLayer.fScale = 2;
    auto text = MakeText(CoordRect(0, 0, 40, 200), 1, kEightLines, &fLayer);
    text->SetSelected(true);
    ScaledQuartzIS is(fContext, 2);
    text->Redraw(&is, nullptr, nullptr);
    // Redrawing must leave the imaging system at the scale it came with.
    EXPECT_EQ(is.GetQuartzScale(), 2);
    EXPECT_EQ(CountPainted(fContext, "StrokePath", true, 0.54, 0.54, 0.54, 1), 2u); // frame, port
    EXPECT_EQ(CountPainted(fContext, "FillPath", false, 1, 0, 0), 1u); // the marker
    EXPECT_EQ(CountPainted(fContext, "FillPath", false, 0.65, 0.65, 0.65), 1u); // out-port only
    // The marker sits on the bottom edge, 27 view units left of the right edge.
    const RecordedCall* marker = nullptr;
    // The out-port is filled as well, so the marker is searched for by its red colour and not
    // simply taken as the last filled path.
    for (const RecordedCall& call : fContext.Calls())
        if (call.name == "FillPath" && call.state.fill.color[0] == 1
            && call.state.fill.color[1] == 0)
            marker = &call;
    ASSERT_NE(marker, nullptr);
    // Starts with an inverted box, so that the first point sets all four sides.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const PathElement& e : marker->elements)
        for (int i = 0; i < e.PointCount(); ++i) {
            x0 = std::min(x0, e.points[i].x);
            y0 = std::min(y0, e.points[i].y);
            x1 = std::max(x1, e.points[i].x);
            y1 = std::max(y1, e.points[i].y);
        }
    // In view units the right edge is at 200 * 2 = 400 and the bottom at 40 * 2 = 80, which puts
    // the marker's centre at 373.5, 80.5. Its width of 18 is in view units too, so it does not
    // double with the scale.
    const GRect box {x0, y0, x1 - x0, y1 - y0};
    // (The screen bracket adds half a pixel.)
    EXPECT_NEAR(box.x + box.width / 2, 400 - 27 + 0.5, 1e-3);
    EXPECT_NEAR(box.y + box.height / 2, 80 + 0.5, 1e-3);
    EXPECT_NEAR(box.width, 18, 1e-3);

    // Small on screen: neither marker nor ports.
    fContext.ClearLog();
    // At a scale of 0.1 the frame is just 4 x 20 view units. The layer's own scale is still 2, so
    // it is the imaging system's scale that decides here. The overflow line remains.
    ScaledQuartzIS small(fContext, 0.1f);
    text->Redraw(&small, nullptr, nullptr);
    EXPECT_EQ(CountPainted(fContext, "FillPath", false, 1, 0, 0), 0u);
    EXPECT_EQ(RedLines(fContext), 1u);
}

TEST_F(TextDrawing, OverflowMarkerGrowsTheFrameToTheTextAndPortsAreHandles)
{
    auto text = MakeText(CoordRect(0, 0, 30, 200), 1, kFiveLines, &fLayer);
    // Points are given as v, then h: the bottom edge at 30, and 27 units left of the right edge at
    // 200.
    const CoordPoint marker(30, 200 - 27);
    EXPECT_EQ(text->AuxiliaryHandleAt(marker), CQLText::kOverflowHandle);
    EXPECT_EQ(text->AuxiliaryHandleAt(CoordPoint(15, 200)), 0); // ports need height
    const double used = text->GetUsedTextHeight();
    // A frame 30 high with margins of 3 above and below leaves 24 for the lines, so this confirms
    // that the text overflows before the handle is used.
    ASSERT_GT(used, 24);
    // Without saved corners the call grows the frame and returns the previous corners in an array
    // that the caller owns.
    std::unique_ptr<CoordPoint[]> saved(
        static_cast<CoordPoint*>(text->ApplyAuxiliaryHandleChange(19, nullptr)));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved[2], CoordPoint(30, 200));
    // The new bottom is the used height plus both margins, rounded up: a used height of 70.2 would
    // give 77.
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(float(std::ceil(used + 6)), 200));
    EXPECT_EQ(text->GetExtents().bottom, float(std::ceil(used + 6)));

    // Now it fits: no change, the corners still handed back; undo puts them back.
    std::unique_ptr<CoordPoint[]> again(
        static_cast<CoordPoint*>(text->ApplyAuxiliaryHandleChange(19, nullptr)));
    EXPECT_EQ(again[2], text->GetShapePoint(2));
    // Given saved corners, the call puts them back. It returns an array again, which needs the
    // cast to its real type before delete[] can release it.
    delete[] static_cast<CoordPoint*>(text->ApplyAuxiliaryHandleChange(19, saved.get()));
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(30, 200));
    EXPECT_EQ(text->ApplyAuxiliaryHandleChange(20, nullptr), nullptr);

    // At 100 high these frames are tall enough for ports, unlike the one above. The out-port is on
    // the right edge and the in-port on the left, both 15 below the top.
    auto tall = MakeText(CoordRect(0, 0, 100, 200), 1, QStringLiteral("x"), &fLayer);
    auto next = MakeText(CoordRect(0, 300, 100, 500), 1, {}, &fLayer);
    Chain(tall.get(), next.get());
    EXPECT_EQ(tall->AuxiliaryHandleAt(CoordPoint(15, 200)), CQLText::kOutPortHandle);
    EXPECT_EQ(next->AuxiliaryHandleAt(CoordPoint(15, 300)), CQLText::kInPortHandle);
    // Nothing is linked in front of the first text, so there is no in-port to hit on its left
    // edge.
    EXPECT_EQ(tall->AuxiliaryHandleAt(CoordPoint(15, 0)), 0);
    EXPECT_FALSE(tall->GetHighlightRect() == CoordRect());
    const CoordRect bounds = tall->GetRedrawBounds();
    // The redraw area has to reach at least 9 units past the right edge at 200, further than the
    // frame itself.
    EXPECT_GE(bounds.right, 209);
}

// Both ends of the link could draw the line. When both are selected it appears once, and when just
// the follower is selected, the follower draws it.
TEST_F(TextDrawing, ConnectorsBetweenLinkedFramesAreDrawnOnce)
{
    auto first = MakeText(CoordRect(0, 0, 100, 200), 1, kFiveLines, &fLayer);
    auto second = MakeText(CoordRect(0, 300, 100, 500), 1, {}, &fLayer);
    Chain(first.get(), second.get());
    first->SetSelected(true);
    second->SetSelected(true);
    ScaledQuartzIS is(fContext, 1);
    first->DrawHighlight(&is);
    second->DrawHighlight(&is);
    ASSERT_EQ(fContext.Count("StrokePath"), 1u);
    const RecordedCall* line = fContext.Last("StrokePath");
    EXPECT_EQ(line->state.dash.Count(), 2u);
    EXPECT_EQ(line->state.dash.Lengths()[0], 6);
    // From the out-port (right edge, 15 below the top) to the next text's in-port.
    ASSERT_EQ(line->elements.size(), 2u);
    // Path points are x, y, so the out-port's v of 15 appears as y and the right edge's h of 200
    // as x.
    EXPECT_NEAR(line->elements[0].points[0].x, 200, 1e-3);
    EXPECT_NEAR(line->elements[0].points[0].y, 15, 1e-3);
    EXPECT_NEAR(line->elements[1].points[0].x, 300, 1e-3);
    // An unselected previous text: the follower draws the connector itself.
    first->SetSelected(false);
    fContext.ClearLog();
    second->DrawHighlight(&is);
    EXPECT_EQ(fContext.Count("StrokePath"), 1u);
    PrintingIS print(false, false, fContext, 1, 1);
    // Cleared after the printing system is built, so that only calls made by DrawHighlight itself
    // would be left in the log.
    fContext.ClearLog();
    first->DrawHighlight(&print);
    EXPECT_TRUE(fContext.Calls().empty());
}

TEST_F(TextDrawing, OutlinesSkipLineBreaksAndTakeTheGlyphColours)
{
    auto empty = MakeText(CoordRect(0, 0, 100, 200), 1, {}, &fLayer);
    // A text without characters gives a null pointer, not an empty list.
    EXPECT_EQ(empty->GetGlyphOutlines(), nullptr);

    auto text = MakeText(CoordRect(0, 0, 100, 200), 1, QStringLiteral("Ab\nCd"), &fLayer);
    // The range covers "Ab", so the first two outlines are blue and the other two keep black.
    text->GetTextStorage()->SetForegroundColor({0, 2}, TextColor {0, 0, 1, 1});
    const auto outlines = text->GetGlyphOutlines();
    ASSERT_NE(outlines, nullptr);
    // Five characters give four outlines, because the line break has none. From there on, index 2
    // is "C", the first glyph of the second line.
    ASSERT_EQ(outlines->size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const GlyphOutline& o = (*outlines)[i];
        EXPECT_EQ(o.fColor[2], i < 2 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(o.fColor[0], 0.0f);
        EXPECT_EQ(o.fColor[3], 1.0f);
        auto* wrapper = dynamic_cast<ObjcObjectWrapper*>(o.fPath.get());
        ASSERT_NE(wrapper, nullptr);
        ASSERT_NE(wrapper->GetPath(), nullptr);
        const GRect b = wrapper->GetPath()->GetBoundingBox();
        // Inside the frame, 3 units in; the second line below the first.
        EXPECT_GE(b.x, 2.9);
        EXPECT_GE(b.y, 2.9);
        EXPECT_LE(b.y + b.height, 100);
        if (i == 2) {
            EXPECT_GT(b.y, 3 + 10);
        }
    }

    // Real glyph outlines become one closed-up Bezier shape each, covering the same box.
    std::vector<CQLShape*> shapes;
    ConvertBezierPathsToShapes(*outlines, shapes);
    ASSERT_EQ(shapes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The conversion hands over raw pointers, so each shape is taken into a smart pointer here
        // to be deleted. The shapes come in the order of the outlines, which lets both be compared
        // by index.
        std::unique_ptr<CQLShape> shape(shapes[i]);
        const GRect b = static_cast<ObjcObjectWrapper*>((*outlines)[i].fPath.get())
                            ->GetPath()
                            ->GetBoundingBox();
        const CoordRect e = shape->GetExtents();
        EXPECT_EQ(shape->fShapeType, CQLSpecificBezierShape::kTypeId);
        EXPECT_NEAR(e.left, b.x, 1.0) << i;
        EXPECT_NEAR(e.top, b.y, 1.0) << i;
        EXPECT_NEAR(e.right, b.x + b.width, 1.0) << i;
        EXPECT_NEAR(e.bottom, b.y + b.height, 1.0) << i;
    }
}

} // namespace
