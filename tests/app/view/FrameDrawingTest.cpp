/*
 * Draws a document frame into a recording context and checks the calls that arrive there: strokes,
 * fills, translations and their colours. A test sets up the document, runs Draw or DrawGrid
 * through a screen or printing imaging system, and then reads the calls back. Expected grid
 * positions come from the frame's own GridTable, so they follow the units and the screen
 * resolution. Grid lines, page breaks and shapes all arrive as strokes, so a test switches off the
 * kinds it does not want to count. The handle tests count callbacks instead, and one test checks
 * real pixels in a QImage.
 */
#include "tests/app/view/FrameTestSupport.h"

#include "engine/actions/HighLightCommonAction.h"
#include "engine/document/NewDocumentPreferences.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/imaging/PrintingIS.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "platform/graphics/QtGraphicsContext.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace frame_test;

namespace {

// Grid and page breaks in black on white.
class FrameDrawingTest : public FrameFixture {
protected:
    // The base SetUp has to run first because it creates fFrame. With the colour flags at 3 the
    // frame takes both colours from the document, entry 0 for the background and entry 1 for the
    // grid; at 0 it ignores them. Page breaks are off so that strokes in an empty document come
    // from the grid alone.
    void SetUp() override
    {
        FrameFixture::SetUp();
        fDoc.fAttributes.fInterfaceColorFlags = 3;
        fDoc.fInterfaceColors[0] = InterfaceColor {1, 1, 1};
        fDoc.fInterfaceColors[1] = InterfaceColor {0, 0, 0};
        fDoc.SetShowPageBreaks(false);
        // From here on the frame's repaint requests land in fHost.fInvalidated, where the
        // selection tests read them.
        fFrame->SetOwnerView(&fHost);
    }

    // Strokes drawn by one screen draw of the dirty rectangle at the imaging zoom.
    std::vector<RecordedCall> ScreenStrokes(float zoom, CRect dirty)
    {
        RecordingGraphicsContext ctx;
        // The zoom is passed by itself and again inside the total scale; at zoom 1 the total is
        // the plain drawing scale, which is what the tests that build their own context pass.
        ZoomedTransformedScaledQuartzIS is(ctx, zoom, zoom * fLayer->GetDrawingScale());
        fFrame->Draw(&is, dirty, 0, false);
        // Copies rather than pointers, because the recorded calls go away with ctx on return.
        std::vector<RecordedCall> strokes;
        for (const RecordedCall& c : ctx.Calls())
            if (c.name == "StrokePath")
                strokes.push_back(c);
        return strokes;
    }

    // The first translation of the grid's passes, in device units.
    std::vector<double> GridTranslation()
    {
        RecordingGraphicsContext ctx;
        ZoomedTransformedScaledQuartzIS is(ctx, 1, fLayer->GetDrawingScale());
        fFrame->DrawGrid(&is, CRect(0, 0, 300, 300), false);
        // Stays null when no translation was recorded. The result is then empty, which is why
        // callers assert a size of 2 before they index it.
        const RecordedCall* call = nullptr;
        for (const RecordedCall& c : ctx.Calls())
            if (c.name == "TranslateCTM") {
                call = &c;
                break;
            }
        return call ? call->args : std::vector<double> {};
    }
};

// The start value 0.0 keeps the sum in double. For a dash pattern the sum of all on and off
// lengths is the distance after which it repeats.
double Sum(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

// A dash pattern that did not add up to fMajorPixels would drift against the major lines a little
// more with each repeat. The sums are compared exactly for each pairing of unit and zoom.
TEST_F(FrameDrawingTest, EveryDashPatternSpansOneMajorStep)
{
    const uint16_t units[] = {kUnitMillimetres, kUnitFractionalInches, kUnitDecimalInches,
        kUnitDecimalFeet, kUnitFeetFractionalInches};
    const float zooms[] = {0.1875f, 0.25f, 0.5f, 1, 2, 4, 8, 16, 32};
    for (uint16_t u : units) {
        fDoc.SetDefaultUnits(u);
        for (float z : zooms) {
            GridTable t;
            fFrame->BuildGridTable(t, z);
            SCOPED_TRACE(testing::Message() << "units " << u << " zoom " << z);
            // These two stop the test before an empty table is used: fCount - 1 below would
            // otherwise be no valid level index.
            ASSERT_GT(t.fMajorPixels, 0);
            ASSERT_GT(t.fDivisions.fCount, 0);
            // A whole unit, or the largest level when a unit is beyond the widest spacing.
            EXPECT_TRUE(t.fDivisions.fLevelWhole[t.fDivisions.fMajorIndex]
                || t.fDivisions.fMajorIndex == t.fDivisions.fCount - 1);
            // Level-0 steps per major step, split exactly by the middle and fine steps.
            EXPECT_EQ(t.fUnitsPerMajor % t.fUnitsPerFine, 0);
            EXPECT_EQ(t.fMajorDash.size(), 2u);
            EXPECT_EQ(Sum(t.fMajorDash), t.fMajorPixels);
            EXPECT_EQ(Sum(t.fFineDash), t.fMajorPixels);
            // Each fine step takes two entries, one on and one off. With 10 level-0 steps per
            // major step and 2 per fine step there are 5 fine steps, so 10 entries.
            EXPECT_EQ(t.fFineDash.size(), size_t(2 * t.fUnitsPerMajor / t.fUnitsPerFine));
            if (t.fSubdivided) {
                EXPECT_EQ(Sum(t.fMidDash), t.fMajorPixels);
                EXPECT_EQ(t.fMidsPerMajor * t.fUnitsPerMid, t.fUnitsPerMajor);
            }
            // Even entries are the drawn lengths, one pixel for each dot. The odd entries are the
            // gaps, which take up the rest of the major step.
            for (size_t i = 0; i < t.fFineDash.size(); i += 2)
                EXPECT_EQ(t.fFineDash[i], 1);
        }
    }
}

// The lower limit is exclusive and the upper one inclusive: 0.125 draws nothing while 0.126 does,
// and 32 still draws while 32.5 does not. At zoom 1, inside the range, clearing fShowGrid alone is
// enough to stop the grid.
TEST_F(FrameDrawingTest, GridIsDrawnAboveAnEighthUpToThirtyTwo)
{
    const CRect dirty(0, 0, 200, 200);
    struct Case {
        float zoom;
        bool grid;
    };
    const Case cases[] = {{0.125f, false}, {0.126f, true}, {1, true}, {32, true}, {32.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(!ScreenStrokes(c.zoom, dirty).empty(), c.grid) << c.zoom;
    fFrame->fShowGrid = 0;
    EXPECT_TRUE(ScreenStrokes(1, dirty).empty());
}

TEST_F(FrameDrawingTest, PageBreaksOnlyBetweenPages)
{
    fFrame->fShowGrid = 0;
    fDoc.SetShowPageBreaks(true);
    const CRect all(-100, -100, 100000, 100000);
    EXPECT_TRUE(ScreenStrokes(1, all).empty()); // one page: no break

    // The size packs two page counts into one integer, here 2 in the high 16 bits and 1 in the low
    // 16. That lays two pages side by side, so the single break is a vertical stroke at the first
    // page's right edge.
    fFrame->SetDrawingSizeInPages((2 << 16) | 1);
    const CRect page = fFrame->GetPageSize();
    for (float zoom : {1.0f, 2.0f}) {
        const std::vector<RecordedCall> strokes = ScreenStrokes(zoom, all);
        ASSERT_EQ(strokes.size(), 1u) << zoom;
        const std::vector<PathElement>& e = strokes[0].elements;
        ASSERT_EQ(e.size(), 2u);
        // Adding 0.5 puts a one-pixel stroke on the centre of a pixel column, so it fills that
        // column instead of half covering two. A page edge at 800 would give 1600.5 at zoom 2.
        const double x = std::trunc(double(page.right) * zoom) + 0.5;
        EXPECT_EQ(e[0].points[0].x, x);
        EXPECT_EQ(e[1].points[0].x, x);
        EXPECT_EQ(e[0].points[0].y, 0.5);
        EXPECT_EQ(e[1].points[0].y, std::trunc(double(page.bottom) * zoom) + 0.5);
        // Component 3 is the alpha: page breaks are drawn half transparent.
        EXPECT_EQ(strokes[0].state.stroke.color[3], 0.5);
    }
    // A dirty rectangle inside the first page alone misses the second page's edge.
    EXPECT_TRUE(ScreenStrokes(1, CRect(0, 0, 50, 50)).empty());
}

// Grid type 1 draws lines and type 0 dots, as the image test shows.
TEST_F(FrameDrawingTest, GridMovesWithTheRulerOrigin)
{
    fDoc.fAttributes.fGridType = 1;
    const std::vector<double> at0 = GridTranslation();
    ASSERT_EQ(at0.size(), 2u);
    EXPECT_EQ(at0[0], 0.5);
    EXPECT_EQ(at0[1], 0.5);

    const GridTable& t = fFrame->GetGridTable();
    // The exact major step in device units, before rounding to whole pixels. It is copied out of
    // the table before the origin changes.
    const double major = t.fUnitsPerMajor * t.fDivisions.fLevelSpacing[0];
    const float scale = fLayer->GetDrawingScale();
    // Dividing by the drawing scale turns half a major step in device units into the units of the
    // ruler origin.
    fFrame->SetRulerOrigin(CoordPoint(float(major / 2 / scale), float(major / 2 / scale)));
    const std::vector<double> moved = GridTranslation();
    ASSERT_EQ(moved.size(), 2u);
    // Half a step forward and half a step back give the same pattern, and the grid starts from the
    // one ahead of the edge so that no strip is left empty. With a major step of 40 the
    // translation goes from 0.5 to about -19.5. The tolerance of 1 allows for rounding to a pixel.
    EXPECT_NEAR(moved[0], 0.5 - major / 2, 1.0);
    EXPECT_NEAR(moved[1], 0.5 - major / 2, 1.0);
}

TEST_F(FrameDrawingTest, LinesAtMajorStepsAndFaintMiddleLines)
{
    fDoc.fAttributes.fGridType = 1;
    const GridTable& t = fFrame->GetGridTable();
    RecordingGraphicsContext ctx;
    ZoomedTransformedScaledQuartzIS is(ctx, 1, fLayer->GetDrawingScale());
    fFrame->DrawGrid(&is, CRect(0, 0, 100, 100), false);
    // Pointers into the context's list, good only while ctx lives and records nothing more.
    std::vector<const RecordedCall*> strokes;
    for (const RecordedCall& c : ctx.Calls())
        if (c.name == "StrokePath")
            strokes.push_back(&c);
    ASSERT_EQ(strokes.size(), t.fSubdivided ? 2u : 1u);
    // The major lines are the last stroke, so they lie over the faint middle lines where the two
    // meet.
    const RecordedCall& majors = *strokes.back();
    EXPECT_EQ(majors.state.stroke.color[3], 1);
    // Vertical lines first: x = 0.5 + k * major.
    const double s0 = t.fDivisions.fLevelSpacing[0];
    // Each line takes two path elements, hence the step of 2. Positions are rounded from the exact
    // spacing each time, not summed from a rounded step. With an exact step of 38.6 the first
    // three lines are at 0.5, 39.5 and 77.5, while adding a rounded 39 twice would put the third
    // at 78.5.
    for (size_t i = 0, k = 0; i + 1 < majors.elements.size() && k < 3; i += 2, ++k)
        EXPECT_EQ(majors.elements[i].points[0].x, 0.5 + std::lround(k * t.fUnitsPerMajor * s0));
    if (t.fSubdivided) {
        EXPECT_FLOAT_EQ(float(strokes[0]->state.stroke.color[3]), 0.2f);
    }
    // Pixel snapping and the imaging system's scale come back.
    EXPECT_TRUE(is.GetPixelSnapping());
    EXPECT_EQ(is.GetQuartzScale(), fLayer->GetDrawingScale());
}

// Mode 0 fills with the document's background, mode 1 fills with full red whatever the document
// says, and mode 2 does not fill. The document's red is 0.5 so that the first two differ, and it
// has an exact binary form, so the comparison needs no tolerance.
TEST_F(FrameDrawingTest, OffScreenBackgroundFollowsTheMode)
{
    fFrame->fShowGrid = 0;
    fDoc.fInterfaceColors[0] = InterfaceColor {0.5f, 0.25f, 1};
    struct Case {
        int mode;
        int fills;
        double red;
    };
    const Case cases[] = {{0, 1, 0.5}, {1, 1, 1}, {2, 0, 0}};
    for (const Case& c : cases) {
        RecordingGraphicsContext ctx;
        PrintingIS is(false, false, ctx, 1, 1);
        fFrame->Draw(&is, CRect(0, 0, 100, 100), c.mode, false);
        EXPECT_EQ(ctx.Count("FillRect"), size_t(c.fills)) << c.mode;
        if (c.fills) {
            EXPECT_EQ(ctx.Last("FillRect")->state.fill.color[0], c.red) << c.mode;
        }
    }
}

TEST_F(FrameDrawingTest, PrintGridOnlyWhenThePrintingSystemAsksAtZoomOne)
{
    // Takes the window away from zoom 1. Without a different major step on screen, the test could
    // not tell which of the two tables the print grid used.
    fFrame->ZoomBy(CPoint(), true, 4);
    const int32_t screenMajor = fFrame->GetGridTable().fMajorPixels;
    for (bool option : {false, true}) {
        RecordingGraphicsContext ctx;
        // The second argument is the request for a printed grid. Mode 2 below leaves out the
        // background, so strokes in this empty document can only be that grid.
        PrintingIS is(false, option, ctx, fLayer->GetDrawingScale(), 1);
        fFrame->Draw(&is, CRect(0, 0, 300, 300), 2, false);
        const size_t strokes = ctx.Count("StrokePath");
        EXPECT_EQ(strokes > 0, option);
        if (!option)
            continue;
        // The print grid follows zoom 1, not the window's zoom.
        GridTable atOne;
        fFrame->BuildGridTable(atOne, 1);
        EXPECT_NE(atOne.fMajorPixels, screenMajor);
        const RecordedCall* last = ctx.Last("StrokePath");
        ASSERT_NE(last, nullptr);
        // Two elements make up one column, so element 2 is the start of the second column and four
        // elements are the least that give a spacing.
        ASSERT_GE(last->elements.size(), 4u);
        // Dots on the fine columns: the spacing of the zoom-1 table.
        const double step = std::lround(atOne.fUnitsPerFine * atOne.fDivisions.fLevelSpacing[0]);
        EXPECT_NEAR(last->elements[2].points[0].x - last->elements[0].points[0].x, step, 1);
    }
}

// The order of choice is the document's colours if its flags are set, then the stored custom
// colours, then white for the background and black for the grid. Clearing the flags is enough to
// skip the document's colours, although they are still filled in.
TEST_F(FrameDrawingTest, ColoursFromTheDocumentThePreferencesOrBuiltIn)
{
    fDoc.fInterfaceColors[0] = InterfaceColor {0.1f, 0.2f, 0.3f};
    fDoc.fInterfaceColors[1] = InterfaceColor {0.4f, 0.5f, 0.6f};
    EXPECT_EQ(fFrame->GetBackgroundColor().fGreen, 0.2f);
    EXPECT_EQ(fFrame->GetGridColor().fBlue, 0.6f);
    fDoc.fAttributes.fInterfaceColorFlags = 0;
    EXPECT_EQ(fFrame->GetBackgroundColor().fGreen, 1);
    EXPECT_EQ(fFrame->GetGridColor().fBlue, 0);
    // The preferences' custom colours, through the document preferences the program installs.
    NewDocumentPreferences preferences(&GetPreferences);
    SetDocumentPreferences(&preferences);
    // Also resets the loaded preferences record; otherwise the colour lookup below could still see
    // the values from before. Only the grid colour is stored, so the background has to keep its
    // built-in white.
    StoreApplicationPreferences({{QStringLiteral("UseCustomColors"), true},
        {QStringLiteral("CustomGridColor"), ThreeFloats(0, 0, 0.75f)}});
    EXPECT_EQ(fFrame->GetGridColor().fBlue, 0.75f);
    EXPECT_EQ(fFrame->GetBackgroundColor().fGreen, 1); // stored colours only replace
}

// A horizontal line from (v 10, h 10) to (v 10, h 100) in the layer's units.
CQLLineShape* AddLine(Layer* layer)
{
    // CoordPoint takes the vertical value first, so both ends share v 10 and the line is 90 units
    // long. The pointer handed back lets a test select the shape; no caller here deletes it.
    PenModel pen;
    InitDefaultPenModel(&pen);
    const CoordPoint p(10, 10);
    const CoordPoint q(10, 100);
    auto* line = new CQLLineShape(&p, &q, &pen, 0);
    layer->AddShape(line, nullptr, Layer::kAddInFront, true);
    return line;
}

// The strokes whose path runs along the surface row y.
size_t StrokesAlongRow(const RecordingGraphicsContext& ctx, double y)
{
    // Only the first two path elements count. Both must lie within one pixel of y, and the second
    // more than 10 pixels to the right of the first, so short marks and vertical strokes on the
    // same row are left out.
    size_t n = 0;
    for (const RecordedCall& c : ctx.Calls()) {
        if (c.name != "StrokePath" || c.elements.size() < 2)
            continue;
        if (std::fabs(c.elements[0].points[0].y - y) <= 1
            && std::fabs(c.elements[1].points[0].y - y) <= 1
            && c.elements[1].points[0].x - c.elements[0].points[0].x > 10)
            ++n;
    }
    return n;
}

TEST_F(FrameDrawingTest, DrawsTheLayersOfTheMaskAfterTheBackground)
{
    fFrame->fShowGrid = 0;
    AddLine(fLayer);
    Layer* other = fDoc.AddNewLayer("Other", false);
    // The same scale as the first layer puts both lines on one row, so a count of 2 there means
    // that both layers were drawn.
    other->SetScale(LongRatio {1, 1});
    // Without the active flag this layer drops out of the activeOnly pass, which leaves one line.
    other->SetFlags(uint16_t(other->GetFlags() & ~Layer::kActiveFlag));
    AddLine(other);
    const double row = 10 * fLayer->GetScale();

    for (bool activeOnly : {false, true}) {
        RecordingGraphicsContext ctx;
        ZoomedTransformedScaledQuartzIS is(ctx, 1, fLayer->GetDrawingScale());
        fFrame->Draw(&is, CRect(0, 0, 400, 400), 0, activeOnly);
        EXPECT_EQ(StrokesAlongRow(ctx, row), activeOnly ? 1u : 2u);
        const std::vector<std::string> names = ctx.Names();
        // A missing fill would give the end position, which is not less than the stroke's, so the
        // comparison below also fails when no background was drawn.
        const auto fill = std::find(names.begin(), names.end(), "FillRect");
        const auto stroke = std::find(names.begin(), names.end(), "StrokePath");
        EXPECT_LT(fill - names.begin(), stroke - names.begin());
    }
    // A dirty rectangle away from the lines draws none of them.
    RecordingGraphicsContext away;
    ZoomedTransformedScaledQuartzIS is(away, 1, fLayer->GetDrawingScale());
    // The rectangle's order is top, left, bottom, right: this one starts at row 200, below both
    // lines, and still spans their columns.
    fFrame->Draw(&is, CRect(200, 0, 400, 400), 0, false);
    EXPECT_EQ(away.Count("StrokePath"), 0u);
}

// Global because the handle drawer is a plain function with no object behind it. It has to be
// cleared before each draw that is counted.
std::vector<CoordPoint> gHandles;

// Returning false lets the remaining handles come through: a selected line reports both of its
// ends.
bool CountHandle(const CoordPoint& point, int, void*, long)
{
    gHandles.push_back(point);
    return false;
}

TEST_F(FrameDrawingTest, HandlesOnlyOfTheSelectedShapes)
{
    fFrame->fShowGrid = 0;
    CQLLineShape* selected = AddLine(fLayer);
    AddLine(fLayer);
    fLayer->DeselectAll();
    fLayer->SelectShape(selected, false);
    // The drawer is one setting for the whole program, so the earlier one is put back at the end;
    // other tests would otherwise go on filling gHandles.
    const HandleCallback saved = HighLightCommonAction::GetHandleMarkerDrawer();
    HighLightCommonAction::SetHandleMarkerDrawer(CountHandle);
    gHandles.clear();
    RecordingGraphicsContext ctx;
    ZoomedTransformedScaledQuartzIS is(ctx, 1, fLayer->GetDrawingScale());
    fFrame->Draw(&is, CRect(0, 0, 400, 400), 0, false);
    EXPECT_EQ(gHandles.size(), 2u); // the two ends of the selected line alone
    fLayer->DeselectAll();
    gHandles.clear();
    fFrame->Draw(&is, CRect(0, 0, 400, 400), 0, false);
    EXPECT_TRUE(gHandles.empty());
    HighLightCommonAction::SetHandleMarkerDrawer(saved);
}

// With 1,001 small lines selected only the 4 corners of the common bounds are marked; with 1,000
// each line shows its two ends, 2,000 handles in all. When the style changes, marks of the old
// style may remain outside the painted area, so the frame must ask the host to repaint whatever
// part of the bounds the paint did not cover.
TEST_F(FrameDrawingTest, ADenseSelectionIsDrawnByItsBoundsAndTheSwitchIsRepainted)
{
    fFrame->fShowGrid = 0;
    // 1,001 short lines in a 10 x 10 square: far less than 8 x 8 pixels each at zoom 1.
    ShapeArray lines;
    PenModel pen;
    InitDefaultPenModel(&pen);
    for (int i = 0; i < 1001; ++i) {
        // i % 10 spreads the lines over rows 100 to 109, about a hundred on each, all from h 100
        // to h 110. That gives the bounds used below.
        const CoordPoint p(100 + float(i % 10), 100), q(100 + float(i % 10), 110);
        auto* line = new CQLLineShape(&p, &q, &pen, 0);
        fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
        lines.Append(line);
    }
    const CRect bounds = fLayer->ModelToSurfaceRect(CoordRect(100, 100, 109, 110));
    const HandleCallback saved = HighLightCommonAction::GetHandleMarkerDrawer();
    HighLightCommonAction::SetHandleMarkerDrawer(CountHandle);
    // Clears both records first, so the checks after each call see the handles and repaint
    // requests of that one paint.
    const auto draw = [&](CRect dirty) {
        gHandles.clear();
        fHost.fInvalidated.clear();
        RecordingGraphicsContext ctx;
        ZoomedTransformedScaledQuartzIS is(ctx, 1, fLayer->GetDrawingScale());
        fFrame->Draw(&is, dirty, 0, false);
    };
    fLayer->SelectShapes(&lines, false);
    draw(CRect(0, 0, 400, 400));
    EXPECT_EQ(gHandles.size(), 4u); // the corners of the bounds alone
    EXPECT_TRUE(fHost.fInvalidated.empty()) << "the paint covered the change";

    // One fewer: every line's handles again; a paint that misses the bounds asks for them.
    fLayer->DeselectShape(lines[0], false);
    draw(CRect(0, 0, 10, 10));
    ASSERT_EQ(fHost.fInvalidated.size(), 1u);
    const CRect r = fHost.fInvalidated[0];
    EXPECT_TRUE(r.top <= bounds.top && r.left <= bounds.left && r.bottom >= bounds.bottom
        && r.right >= bounds.right);
    // The change of style was already reported by the paint before, so this one draws the new
    // handles and asks for nothing.
    draw(CRect(0, 0, 400, 400));
    EXPECT_EQ(gHandles.size(), 2000u);
    EXPECT_TRUE(fHost.fInvalidated.empty());

    // A view that shows part of the bounds alone: a paint of all it shows asks for nothing
    // more, one of part of it for the rest of what it shows alone.
    ASSERT_GT(bounds.bottom - bounds.top, 2);
    // The view is made one pixel smaller than the bounds on each side, so they must be more than 2
    // pixels high and wide for anything to stay visible. Bounds from row 390 to 430 would leave
    // rows 391 to 429, a height of 38.
    ASSERT_GT(bounds.right - bounds.left, 2);
    fHost.fScrollY = bounds.top + 1;
    fHost.fScrollX = bounds.left + 1;
    fHost.fVisibleHeight = bounds.bottom - bounds.top - 2;
    fHost.fVisibleWidth = bounds.right - bounds.left - 2;
    const CRect visible = fHost.GetVisibleRect();
    fLayer->DeselectAll();
    // Back to 1,001 selected lines, so the style changes again, this time with the bounds reaching
    // past the view.
    fLayer->SelectShapes(&lines, false);
    draw(visible);
    // The four corners are still reported, although each lies one pixel outside the visible
    // rectangle.
    EXPECT_EQ(gHandles.size(), 4u);
    EXPECT_TRUE(fHost.fInvalidated.empty()) << "the paint covered what the view shows";
    fLayer->DeselectShape(lines[0], false);
    draw(CRect(visible.top, visible.left, visible.top + 1, visible.left + 1));
    ASSERT_EQ(fHost.fInvalidated.size(), 1u);
    const CRect asked = fHost.fInvalidated[0];
    // The request is the bounds cut down to the visible rectangle. Asking for the full bounds
    // would include pixels the view does not show.
    EXPECT_TRUE(asked.top == visible.top && asked.left == visible.left
        && asked.bottom == visible.bottom && asked.right == visible.right);
    fLayer->DeselectAll();
    HighLightCommonAction::SetHandleMarkerDrawer(saved);
}

TEST_F(FrameDrawingTest, PrintingWithoutBackgroundStillDrawsTheLayers)
{
    AddLine(fLayer);
    RecordingGraphicsContext ctx;
    PrintingIS is(false, false, ctx, fLayer->GetDrawingScale(), 1);
    fFrame->Draw(&is, CRect(0, 0, 400, 400), 2, false);
    EXPECT_EQ(ctx.Count("FillRect"), 0u);
    EXPECT_EQ(StrokesAlongRow(ctx, 10 * fLayer->GetScale()), 1u);
}

// Without a layer the rectangle decides: a page has content when a shape falls inside it. With a
// layer the selection decides, even for an empty rectangle.
TEST_F(FrameDrawingTest, PagesWithAndWithoutContent)
{
    CQLLineShape* line = AddLine(fLayer);
    EXPECT_TRUE(fFrame->PageHasContent(CoordRect(0, 0, 1000, 1000), nullptr, 1));
    EXPECT_FALSE(fFrame->PageHasContent(CoordRect(500, 500, 1000, 1000), nullptr, 1));
    EXPECT_FALSE(fFrame->PageHasContent(CoordRect(), fLayer, 1)); // nothing selected
    fLayer->SelectShape(line, false);
    EXPECT_TRUE(fFrame->PageHasContent(CoordRect(), fLayer, 1));
    const CoordRect e = GetLayerSelectionExtents(fFrame, fLayer);
    // The extents start at the origin and not at the selection, which begins at 10, 10. Only the
    // far edges follow the line.
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.left, 0);
    EXPECT_NEAR(e.right, 100, 3); // with the pen
}

// Renders one screen draw into an image.
QImage Render(DocumentFrame* frame, Layer* layer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Red is neither the background nor the grid colour, so a pixel the draw missed fails any
    // comparison with a grey.
    image.fill(Qt::red);
    {
        // The inner block ends the context before the image is returned, so nothing is still
        // painting on it.
        QtGraphicsContext ctx(image, true);
        ZoomedTransformedScaledQuartzIS is(ctx, 1, layer->GetDrawingScale());
        frame->Draw(&is, CRect(0, 0, size, size), 0, false);
    }
    return image;
}

// All three channels must be close to the same grey, so a tinted pixel fails. With the default
// tolerance black accepts 0 to 8 and white 247 to 255.
bool Near(QRgb pixel, int grey, int tolerance = 8)
{
    return std::abs(qRed(pixel) - grey) <= tolerance && std::abs(qGreen(pixel) - grey) <= tolerance
        && std::abs(qBlue(pixel) - grey) <= tolerance;
}

TEST_F(FrameDrawingTest, RendersLinesAndDotsOntoAnImage)
{
    const GridTable& t = fFrame->GetGridTable();
    const int major = t.fMajorPixels;
    // More than 4 leaves room to sample between the lines, and less than 60 puts at least three of
    // them in each direction within the 120 pixels.
    ASSERT_GT(major, 4);
    ASSERT_LT(2 * major, 120);

    fDoc.fAttributes.fGridType = 1;
    QImage lines = Render(fFrame, fLayer, 120);
    for (int k = 0; k * major < 120; ++k) {
        EXPECT_TRUE(Near(lines.pixel(k * major, 3), 0)) << k;
        EXPECT_TRUE(Near(lines.pixel(3, k * major), 0)) << k;
    }
    // Between the lines: white, or the faint middle lines.
    const QRgb between = lines.pixel(major / 2 + 1, major / 2 + 1);
    // A middle line has an alpha of 0.2, which turns white 255 into 204, and a crossing of two
    // gives about 163. Both stay above 150, while a major line would be near 0.
    EXPECT_GT(qRed(between), 150);

    fDoc.fAttributes.fGridType = 0;
    QImage dots = Render(fFrame, fLayer, 120);
    for (int k = 0; k * major < 120; ++k) {
        EXPECT_TRUE(Near(dots.pixel(k * major, major), 0)) << k; // dots on the major rows
        EXPECT_TRUE(Near(dots.pixel(major, k * major), 0)) << k;
    }
    // With a major step of 38, 120 / 38 is 3, so the limits below are 480 and 9: half the pixels
    // of eight full lines, and one dot for each of 3 x 3 crossings.
    int dark = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (qRed(dots.pixel(x, y)) < 128)
                ++dark;
    // Dots, not lines: far fewer dark pixels than two full lines per major step.
    EXPECT_LT(dark, 2 * 120 * (120 / major + 1) / 2);
    EXPECT_GT(dark, (120 / major) * (120 / major));
    // One row below a major row and one column beside a major column, so this also shows that the
    // dots do not spread into neighbouring pixels.
    EXPECT_TRUE(Near(dots.pixel(1, major + 1), 255)); // off the dots: background
}

} // namespace
