/*
 * Drives the redraw, highlight, image, drag and rotation actions over box shapes that log each
 * draw, and checks which shapes are reached, in what order and in which mode. The shapes append to
 * one shared log, so a test that walks more than once clears it before comparing again. A plain
 * surface serves where only the log matters. Where scale or transform is tested, a callback on the
 * box samples the surface during the walk, because the actions put it back afterwards.
 */
#include "ActionTestSupport.h"

#include "engine/actions/DrawForDragAction.h"
#include "engine/actions/DrawImageAction.h"
#include "engine/actions/HighLightCommonAction.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/RotFeedbackAction.h"
#include "engine/actions/ShapeRedraw.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/imaging/TransformedScaledQuartzIS.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace action_test;

class DrawingVisitorsTest : public ::testing::Test {
protected:
    // Redraws the layer for an update rectangle in document units.
    void Redraw(const CoordRect& update, IS* is = nullptr, bool inColor = false)
    {
        RedrawParams params;
        params.fDocUpdateRect = update;
        RedrawAction redraw(&layer, &params, is ? is : &plain, inColor);
        EXPECT_TRUE(redraw.ApplyToLayer(true));
    }
    // Gives the mode of the shape's first logged draw, so an older entry hides a newer one until
    // the log is cleared. -1 means not drawn, though a box drawn without params logs -1 too.
    int ModeOf(CQLShape* s) const
    {
        for (const auto& d : log.fDrawn)
            if (d.first == s)
                return d.second;
        return -1;
    }

    DrawLog log;
    TestLayer layer;
    IS plain;
};

TEST_F(DrawingVisitorsTest, OnlyShapesReachingTheUpdateRectangleAreDrawn)
{
    BoxShape* left = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log);
    BoxShape* middle = layer.Make<BoxShape>(CoordRect(0, 20, 10, 30), &log);
    BoxShape* right = layer.Make<BoxShape>(CoordRect(0, 40, 10, 50), &log);
    // This box starts at 33, two units past the update's right edge at 31. Its extents miss, but
    // once it is selected a handle margin of 4 reaches back to 29.
    BoxShape* near = layer.Make<BoxShape>(CoordRect(0, 33, 10, 38), &log);
    Redraw(CoordRect(0, 15, 10, 31));
    EXPECT_EQ(log.fDrawn, (std::vector<std::pair<CQLShape*, int>> {{middle, 0}}));

    // A selected shape is drawn when its handles alone reach in (4 surface units).
    layer.SelectShape(near, false);
    log.fDrawn.clear();
    Redraw(CoordRect(0, 15, 10, 31));
    EXPECT_TRUE(log.Drew(near));
    EXPECT_FALSE(log.Drew(left) || log.Drew(right));
}

TEST_F(DrawingVisitorsTest, LayerFlagsChooseColourGreyOrNothing)
{
    BoxShape* box = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log);
    BoxShape* port = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log, kViewPortKind);
    const CoordRect all(-100, -100, 100, 100);

    layer.SetFlags(Layer::kVisibleFlag); // visible, not drawn normally: grey
    Redraw(all);
    EXPECT_EQ(ModeOf(box), RedrawParams::kOutlineMode);
    // The view port keeps the normal mode 0 on a grey layer, while the box beside it turns to
    // outline.
    EXPECT_EQ(ModeOf(port), 0);
    log.fDrawn.clear();
    Redraw(all, nullptr, true); // draw-all-in-colour
    EXPECT_EQ(ModeOf(box), 0);

    log.fDrawn.clear();
    layer.SetFlags(0); // hidden: view ports only
    Redraw(all);
    EXPECT_EQ(log.fDrawn, (std::vector<std::pair<CQLShape*, int>> {{port, 0}}));

    // Flag bit 8 is never drawn, grey or not.
    layer.SetFlags(Layer::kVisibleFlag);
    box->SetFlags(CQLShape::kMemberFlag);
    log.fDrawn.clear();
    Redraw(all);
    EXPECT_FALSE(log.Drew(box));
}

TEST_F(DrawingVisitorsTest, GroupMembersAreDrawnOnceByTheirGroup)
{
    BoxGroup* group = layer.Make<BoxGroup>(&log);
    BoxShape* a = layer.MakeMember(group, CoordRect(0, 0, 5, 5), &log);
    BoxShape* b = layer.MakeMember(group, CoordRect(0, 10, 5, 15), &log);
    Redraw(CoordRect(-100, -100, 100, 100));
    // The layer lists the group and both members, and the group's own Redraw draws its members. If
    // the walk did not skip them, a and b would be logged twice, five entries in all.
    EXPECT_EQ(log.fDrawn, (std::vector<std::pair<CQLShape*, int>> {{group, 0}, {a, 0}, {b, 0}}));

    // An array walk skips members too, but not containers.
    log.fDrawn.clear();
    RedrawParams params;
    // The array walk takes its rectangle from fUpdateRect, whereas the layer walks in this fixture
    // are given fDocUpdateRect.
    params.fUpdateRect = CoordRect(-100, -100, 100, 100);
    RedrawAction redraw(&layer, &params, &plain);
    ShapeArray shapes;
    shapes.Append(a);
    shapes.Append(group);
    EXPECT_TRUE(redraw.ApplyToArray(&shapes));
    // The member a stands before the group in the array, so the group coming first proves that a
    // was skipped there and drawn only through its group.
    EXPECT_EQ(log.fDrawn.front().first, group);
    EXPECT_EQ(log.fDrawn.size(), 3u);
}

TEST_F(DrawingVisitorsTest, TheWalkUsesTheLayerUnitRatioAndRestoresTheQuartzScale)
{
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 2.0f);
    layer.fUnitRatio = LongRatio {1, 4};
    float during = 0;
    BoxShape* box = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log);
    box->fOnRedraw = [&]() { during = is.GetQuartzScale(); };
    // In layer units the update rectangle is four times the document's.
    layer.Make<BoxShape>(CoordRect(0, 30, 10, 38), &log);
    Redraw(CoordRect(0, 0, 5, 5), &is);
    // During the walk the scale is the layer's ratio alone, 1/4. Multiplied by the surface's own 2
    // it would be 0.5. The 2 must be back once the walk ends.
    EXPECT_FLOAT_EQ(during, 0.25f);
    EXPECT_FLOAT_EQ(is.GetQuartzScale(), 2.0f);
    EXPECT_EQ(log.fDrawn.size(), 1u); // 0..20 in layer units: the second box lies outside
    log.fDrawn.clear();
    // Now 8 x 4 = 32 passes the second box's left edge at 30, so both are drawn.
    Redraw(CoordRect(0, 0, 5, 8), &is);
    EXPECT_EQ(log.fDrawn.size(), 2u);
}

TEST_F(DrawingVisitorsTest, ZoomLineWeightsLetAThickStrokeReachIn)
{
    BoxShape* line = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log);
    line->fPenModel.fWidth = 20;
    line->fPenModel.fAlignment = 2; // centred: 10 outside
    Redraw(CoordRect(0, 15, 10, 30));
    EXPECT_FALSE(log.Drew(line));
    layer.fZoomLineWeights = true;
    // With line weights zoomed, the outer half of the stroke counts: 20 / 2 = 10 carries the box's
    // edge from 10 to 20, past the update's start at 15.
    Redraw(CoordRect(0, 15, 10, 30));
    EXPECT_TRUE(log.Drew(line));
}

// Logs the handle markers asked for: the data word tells the locked form.
std::vector<long> gMarkers;
bool LogMarker(const CoordPoint&, int, void*, long extra)
{
    gMarkers.push_back(extra);
    // EnumerateHandles stops at the first callback that answers true, so false is needed to log
    // all four corners.
    return false;
}

TEST_F(DrawingVisitorsTest, HighlightsDrawOrInvalidate)
{
    gMarkers.clear();
    // The marker drawer is static and so shared by all highlight actions; it is kept here and set
    // back at the end of the test.
    const HandleCallback saved = HighLightCommonAction::GetHandleMarkerDrawer();
    HighLightCommonAction::SetHandleMarkerDrawer(LogMarker);
    BoxShape* open = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log);
    BoxShape* locked = layer.Make<BoxShape>(CoordRect(0, 20, 10, 30), &log);
    BoxShape* far = layer.Make<BoxShape>(CoordRect(0, 500, 10, 510), &log);
    // Only this box gets a highlight rectangle, which is why it alone appears in fHighlighted
    // below.
    open->fHighlight = CoordRect(2, 2, 4, 4);
    locked->SetLocked(true);
    for (BoxShape* s : {open, locked, far})
        layer.SelectShape(s, false);
    const CoordRect update(-50, -50, 50, 50);

    HighLightCommonAction draw(HighLightCommonAction::kDrawCommand, &layer, update, &plain);
    EXPECT_TRUE(draw.ApplyToSelection());
    ASSERT_EQ(gMarkers.size(), 8u); // four corners each, far off: nothing
    // Markers 0 to 3 belong to the open box and 4 to 7 to the locked one, in the order they were
    // selected. The upper half of the data word tells the two forms apart.
    EXPECT_EQ(gMarkers[0], 0);
    EXPECT_EQ(uint64_t(gMarkers[4]) >> 32, 0xFFFFFFFFu); // the locked form
    EXPECT_EQ(log.fHighlighted, (std::vector<CQLShape*> {open}));
    EXPECT_TRUE(layer.fInvalidated.empty());

    gMarkers.clear();
    log.fHighlighted.clear();
    // Invalidating draws nothing, so it needs no surface. At zoom and scale 1 the repainted
    // rectangles equal the extents, and the far box is left out here too.
    HighLightCommonAction erase(HighLightCommonAction::kInvalidateCommand, &layer, update, nullptr);
    EXPECT_TRUE(erase.ApplyToSelection());
    EXPECT_TRUE(gMarkers.empty());
    EXPECT_TRUE(log.fHighlighted.empty());
    EXPECT_EQ(layer.fInvalidated, (std::vector<CRect> {CRect(0, 0, 10, 10), CRect(0, 20, 10, 30)}));
    HighLightCommonAction::SetHandleMarkerDrawer(saved);
}

TEST_F(DrawingVisitorsTest, ImagesAndDragFeedbackDrawWhatTheyVisit)
{
    BoxShape* member = layer.Make<BoxShape>(CoordRect(0, 900, 10, 910), &log);
    member->SetFlags(CQLShape::kMemberFlag);
    BoxShape* locked = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), &log);
    locked->SetLocked(true);
    RedrawParams params;
    DrawImageAction image(&layer, &plain, &params);
    EXPECT_TRUE(image.ApplyToLayer(true));
    // Unlike the redraw walk, the image takes shapes with the member flag, and it takes locked
    // ones as well.
    EXPECT_TRUE(log.Drew(member) && log.Drew(locked));
    log.fDrawn.clear();
    DrawForDragAction drag(&layer, &plain);
    EXPECT_TRUE(drag.ApplyToLayer(true));
    // The drag also takes the flagged member but passes over the locked box.
    EXPECT_EQ(log.fDrawn, (std::vector<std::pair<CQLShape*, int>> {{member, 0}}));
    // The update rectangle is still kEmptyBounds after the walk, yet the member was drawn, so that
    // value does not shut shapes out.
    EXPECT_EQ(drag.fParams.fUpdateRect, kEmptyBounds);
}

TEST_F(DrawingVisitorsTest, RotationFeedbackTurnsAboutTheChosenPoint)
{
    RecordingGraphicsContext context;
    TransformedScaledQuartzIS is(context, 1.0f);
    DrawForDragAction drag(&layer, &is);
    RotFeedbackAction rotate(&layer, &drag);
    BoxShape* box = layer.Make<BoxShape>(CoordRect(0, 0, 20, 40), &log);
    box->fDatum = CoordPoint(0, 0);
    AffineTransform seen;
    bool transforming = false;
    // The transform is reset after each shape, so it can only be read while the box is being
    // drawn.
    box->fOnRedraw = [&]() {
        seen = is.GetStoredTransform();
        transforming = is.IsTransforming();
    };
    // Reads seen by reference, so each call uses the transform of the latest walk. It takes h
    // first, while CoordPoint takes v first.
    auto mapped = [&](double h, double v) { return seen.Map(h, v); };

    rotate.fAngle = 90;
    rotate.fRotAbout = RotFeedbackAction::kAboutDatum;
    rotate.fScrollOffset = CoordPoint(0, 0);
    EXPECT_TRUE(rotate.ApplyToLayer(true));
    ASSERT_TRUE(transforming);
    // Turned by -pi/2 about the datum: +h goes to -v.
    EXPECT_NEAR(mapped(1, 0).x, 0, 1e-9);
    EXPECT_NEAR(mapped(1, 0).y, -1, 1e-9);
    EXPECT_FALSE(is.IsTransforming()); // reset after each shape

    // A fixed point, with the view scrolled: the centre is in scrolled surface units.
    rotate.fRotAbout = 0;
    rotate.fRefLongPoint = CoordPoint(10, 10); // v, h
    rotate.fScrollOffset = CoordPoint(5, 3); // v, h
    EXPECT_TRUE(rotate.ApplyToLayer(true));
    const GPoint centre = mapped(10, 10); // the fixed point stays put after scrolling
    // The scroll is taken off each axis: h is 10 - 3 = 7 and v is 10 - 5 = 5.
    EXPECT_NEAR(centre.x, 7, 1e-6);
    EXPECT_NEAR(centre.y, 5, 1e-6);

    // About each shape's rotation centre.
    rotate.fRotAbout = RotFeedbackAction::kAboutRotationCenter;
    rotate.fScrollOffset = CoordPoint(0, 0);
    EXPECT_TRUE(rotate.ApplyToLayer(true));
    // The action overwrites the fixed point set earlier with the box's own centre: v is (0 + 20) /
    // 2 = 10 and h is (0 + 40) / 2 = 20. That point must then map to itself.
    EXPECT_EQ(rotate.fRefLongPoint, CoordPoint(10, 20));
    EXPECT_NEAR(mapped(20, 10).x, 20, 1e-6);
}

TEST_F(DrawingVisitorsTest, InvalidateShapeAsksItsLayer)
{
    layer.fScale = 2;
    BoxShape* box = layer.Make<BoxShape>(CoordRect(1, 2, 3, 4), &log);
    InvalidateShape(box);
    // Each side of the extents is multiplied by the layer's scale of 2, with the zoom left at 1.
    EXPECT_EQ(layer.fInvalidated, (std::vector<CRect> {CRect(2, 4, 6, 8)}));
    // Built outside the layer's Make, this box is never appended, so the count of invalidated
    // rectangles must stay at one.
    BoxShape loose(CoordRect(0, 0, 1, 1));
    InvalidateShape(&loose); // on no layer: nothing
    EXPECT_EQ(layer.fInvalidated.size(), 1u);
}

} // namespace
