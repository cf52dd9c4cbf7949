/*
 * Checks the snapping routines from bare grid arithmetic up to the combined entry point
 * PerformSnapRoutines. The fixture takes its document, frame and layer from ToolFixture and
 * expresses distances as multiples of one surface pixel, so thresholds meant in pixels hold at the
 * layer's own scale. Tests either go through Snap, choosing the snap kinds by control bits, or
 * call a single routine directly. In both cases the point is rewritten in place or returned
 * through a result, next to a bool that tells whether anything was hit. Points and rectangles name
 * v before h, and v grows downwards.
 */
#include "tests/app/tools/ToolTestSupport.h"

#include "app/tools/framework/Snapping.h"
#include "engine/shapes/GridSnap.h"

using namespace tool_test;

namespace {

class SnappingTest : public ToolFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below read its fDocument and fLayer.
        ToolFixture::SetUp();
        fDoc = fDocument->document();
        // The model length of one surface pixel. Test distances are multiples of it, since the
        // snap reach is a number of pixels and not of model units.
        fPx = fLayer->SurfaceToModelLength(1);
        fAt = CoordPoint(100 * fPx, 100 * fPx);
    }
    // p is both input and output: it is overwritten on a hit, so a caller that snaps twice must
    // set it again in between.
    bool Snap(CoordPoint* p, uint16_t control, bool controlKey = false, uint16_t type = 0)
    {
        return PerformSnapRoutines(p, control, controlKey, type, fFrame, &fGuides);
    }
    void AddGuide(bool fixesH, float position)
    {
        // A first field of 1 makes a guide that fixes h, that is a vertical line at the given
        // position.
        fFrame->GetGuides().Append(FrameGuide {uint8_t(fixesH ? 1 : 0), position});
    }

    CDocument* fDoc = nullptr;
    float fPx = 1;
    CoordPoint fAt;
    // The shared manager is one object for the whole process, so its state is not rebuilt with the
    // fixture. Tests read the smart-snap guides back from it after a Snap.
    QLSmartSnapGuidesManager& fGuides = QLSmartSnapGuidesManager::sharedManager();
};

TEST_F(SnappingTest, GridValuesBelowTheOriginGoToTheOrigin)
{
    SnapGridRecord grid;
    grid.fGrid.fNumerator = 1;
    grid.fGrid.fDenominator = 1;
    grid.fOrigin = CoordPoint(10, 10);
    // With origin 10 and step 1, the value 4 is already a whole step but lies below the origin, so
    // it goes to 10. Above the origin ordinary rounding applies: 12.4 gives 12 and 12.6 gives 13.
    struct Case {
        float in;
        float out;
    } cases[] = {{4, 10}, {12.4f, 12}, {12.6f, 13}};
    for (const Case& c : cases) {
        CoordPoint p(c.in, c.in);
        // The point and the single value go through separate functions, which must agree on the
        // same input.
        SnapPointToGrid(&p, grid);
        EXPECT_FLOAT_EQ(p.h, c.out) << c.in;
        float value = c.in;
        SnapValueToGrid(&value, grid.fGrid, 10);
        EXPECT_FLOAT_EQ(value, c.out) << c.in;
    }
    float unchanged = 7.3f;
    SnapValueToGrid(&unchanged, SnapGrid {{}, 1, 0}, 0);
    EXPECT_FLOAT_EQ(unchanged, 7.3f) << "no step, no rounding";
}

TEST_F(SnappingTest, ADistanceAlong45DegreesSnapsToTheStep)
{
    SnapGridRecord grid;
    grid.fGrid.fNumerator = 2;
    grid.fGrid.fDenominator = 1;
    // Dividing by the root of two makes the distance from the origin 7.3. With step 2 that is 3.65
    // steps, which rounds to 4 steps, hence the expected length of 8.
    const float d = 7.3f / std::sqrt(2.0f);
    CoordPoint p(-d, d); // up and to the right: 45 degrees counter-clockwise on screen
    SnapPointDistanceToGrid(CoordPoint(), &p, grid);
    EXPECT_NEAR(std::hypot(p.h, p.v), 8, 1e-4);
    // The length may change but not the direction: both components stay equal in size with
    // opposite signs, and h > 0 rules out a flip through the origin.
    EXPECT_NEAR(p.h, -p.v, 1e-4);
    EXPECT_GT(p.h, 0);
}

TEST_F(SnappingTest, AGuideSnapsStrictlyWithinHalfOfTenPixels)
{
    fDoc->SetSnapToGuides(true);
    fDoc->SetShowGuideLines(true);
    // The reach is half of ten pixels with the limit itself excluded, so 4 pixels snaps and
    // exactly 5 does not.
    for (int pixels : {4, 5}) {
        fFrame->GetGuides().SetCount(0);
        const float offset = fLayer->SurfaceToModelLength(10) / 10 * pixels;
        AddGuide(true, offset);
        CoordPoint p;
        EXPECT_EQ(Snap(&p, kSnapGuidesBit), pixels == 4) << pixels;
        EXPECT_FLOAT_EQ(p.h, pixels == 4 ? offset : 0) << pixels;
        EXPECT_FLOAT_EQ(p.v, 0);
    }
    fDoc->SetShowGuideLines(false);
    CoordPoint p = fAt;
    fFrame->GetGuides().SetCount(0);
    // Two pixels is well within reach, so only the hidden guide lines can explain the refusal.
    AddGuide(true, fAt.h + 2 * fPx);
    EXPECT_FALSE(Snap(&p, kSnapGuidesBit)) << "hidden guides do not snap";
}

TEST_F(SnappingTest, ATieBetweenSmartSnapAndAGuideKeepsSmartSnap)
{
    fDoc->SetSnapToGuides(true);
    fDoc->SetShowGuideLines(true);
    fDoc->SetSmartSnap(true);
    fGuides.activate();
    // A vertical line to the right, a vertical guide as far to the left.
    CQLLineShape* line = view_test::AddLine(
        fLayer, fAt.v - 50 * fPx, fAt.h + 4 * fPx, fAt.v + 50 * fPx, fAt.h + 4 * fPx);
    // Measured from the line's extents instead of being taken as 4 pixels, so that the guide
    // placed on the other side is an exact tie.
    const float right = line->GetExtents().left - fAt.h;
    ASSERT_GT(right, 0);
    AddGuide(true, fAt.h - right);
    CoordPoint p = fAt;
    EXPECT_TRUE(Snap(&p, kSmartSnapBit | kSnapGuidesBit));
    EXPECT_FLOAT_EQ(p.h, fAt.h + right);
    ASSERT_NE(fGuides.horizontalSnappingGuidesBounds(), nullptr);
    EXPECT_EQ(fGuides.horizontalSnappingGuidesBounds()->GetCount(), 1u);
    // One pixel nearer, the guide wins the axis and the smart-snap guide is dropped.
    fFrame->GetGuides().SetCount(0);
    AddGuide(true, fAt.h - right + fPx);
    p = fAt;
    EXPECT_TRUE(Snap(&p, kSmartSnapBit | kSnapGuidesBit));
    EXPECT_FLOAT_EQ(p.h, fAt.h - right + fPx);
    // A dropped guide shows as a null list, not as an empty one, so readers of the bounds must
    // test the pointer.
    EXPECT_EQ(fGuides.horizontalSnappingGuidesBounds(), nullptr);
}

TEST_F(SnappingTest, LayersTakePartByVisibilityAndControl)
{
    fDoc->SetSnapToObject(true);
    Layer* other = fDoc->AddNewLayer("Other", false);
    other->SetScale(fLayer->GetScaleRatio());
    // The last case depends on the new layer not being the active one, whatever AddNewLayer left
    // active.
    fDoc->SetActiveLayer(fLayer);
    view_test::AddLine(other, fAt.v + 2 * fPx, fAt.h + 2 * fPx, fAt.v + 90 * fPx, fAt.h + 90 * fPx);
    // The near end of the line, two pixels away on both axes. The far end at 90 pixels is out of
    // reach and cannot be the hit.
    const CoordPoint end(fAt.v + 2 * fPx, fAt.h + 2 * fPx);
    struct Case {
        const char* what;
        uint16_t flags;
        bool control;
        bool snaps;
    } cases[] = {
        {"shown", Layer::kShownFlags, false, true},
        {"grayed", Layer::kVisibleFlag, false, true},
        {"hidden", Layer::kNormalFlag, false, false},
        {"active layer only", Layer::kShownFlags, true, false},
    };
    for (const Case& c : cases) {
        other->SetFlags(c.flags);
        // Starts afresh for each case, and a miss must leave the point exactly here.
        CoordPoint p = fAt;
        EXPECT_EQ(Snap(&p, kSnapObjectsBit, c.control), c.snaps) << c.what;
        EXPECT_EQ(p, c.snaps ? end : fAt) << c.what;
    }
}

TEST_F(SnappingTest, CentresTakeTheNearestOrTheOneUnderThePoint)
{
    // Two overlapping lines whose extents' centres lie 1 and 3 pixels from the point.
    view_test::AddLine(fLayer, fAt.v - 40 * fPx, fAt.h - 40 * fPx, fAt.v + 46 * fPx, fAt.h + 46 * fPx);
    // Between -40 and 42 the middle is 1, and between -40 and 46 in the line above it is 3.
    view_test::AddLine(fLayer, fAt.v - 40 * fPx, fAt.h - 40 * fPx, fAt.v + 42 * fPx, fAt.h + 42 * fPx);
    CoordPoint result;
    ASSERT_TRUE(SnapToObjects(fAt, &result, kSnapToCenters, fDoc, true));
    EXPECT_EQ(result, CoordPoint(fAt.v + 1 * fPx, fAt.h + 1 * fPx));
    // This point lies exactly on the farther centre, with the other one only two pixels off on
    // each axis. The exact centre must win.
    const CoordPoint onCentre(fAt.v + 3 * fPx, fAt.h + 3 * fPx);
    ASSERT_TRUE(SnapToObjects(onCentre, &result, kSnapToCenters, fDoc, true));
    EXPECT_EQ(result, onCentre);
}

TEST_F(SnappingTest, GridAppliesOnlyWithoutAnObjectHit)
{
    fDoc->SetSnapToObject(true);
    // The step is a ratio of whole numbers, so fifty pixels are rounded to an integer over 1.
    fFrame->fSnapStep = LongRatio {int32_t(std::lround(50 * fPx)), 1};
    fFrame->fSnapOrigin = CoordPoint();
    CoordPoint p(fAt.v + 7 * fPx, fAt.h + 7 * fPx);
    // The expected value comes from the grid routine itself, so this checks that the grid was
    // applied and not how it rounds.
    CoordPoint grid = p;
    SnapPointToGrid(&grid, FrameGridRecord(fFrame));
    EXPECT_TRUE(Snap(&p, kSnapObjectsBit | kSnapGridBit));
    EXPECT_EQ(p, grid);
    view_test::AddLine(fLayer, fAt.v + 9 * fPx, fAt.h + 9 * fPx, fAt.v + 90 * fPx, fAt.h + 90 * fPx);
    p = CoordPoint(fAt.v + 7 * fPx, fAt.h + 7 * fPx);
    EXPECT_TRUE(Snap(&p, kSnapObjectsBit | kSnapGridBit));
    EXPECT_EQ(p, CoordPoint(fAt.v + 9 * fPx, fAt.h + 9 * fPx));
}

TEST_F(SnappingTest, MovingRectangleSnapsItsEdgesToGuidesAndShapes)
{
    MovingRectSnap drag;
    drag.fAnchor = fAt;
    // A square of 20 pixels whose top left corner is the anchor, so a shift of the point is a
    // shift of the edges.
    drag.fBounds = CoordRect(fAt.v, fAt.h, fAt.v + 20 * fPx, fAt.h + 20 * fPx);
    AddGuide(true, fAt.h + 23 * fPx); // 3 pixels right of the right edge
    CoordPoint result;
    SnapAxisFlags axes;
    ASSERT_TRUE(SnapRectToGuides(fAt, &result, drag, fFrame, &axes));
    // The result is the pointer's position and not an edge: the right edge at 20 has to move 3 to
    // reach the guide at 23, so the point moves 3 as well.
    EXPECT_FLOAT_EQ(result.h, fAt.h + 3 * fPx);
    EXPECT_EQ(axes.h, 1);
    // The only guide in the frame fixes h, so locking that axis leaves nothing to snap to.
    drag.fAxisLock = 1;
    EXPECT_FALSE(SnapRectToGuides(fAt, &result, drag, fFrame, &axes)) << "h is locked";

    drag.fAxisLock = 0;
    CQLLineShape* line = view_test::AddLine(
        fLayer, fAt.v + 100 * fPx, fAt.h - 1 * fPx, fAt.v + 100 * fPx, fAt.h + 60 * fPx);
    GuideBoundsList h;
    GuideBoundsList v;
    ASSERT_TRUE(SmartSnapRect(fAt, &result, drag, fDoc, &h, &v, true, &axes));
    // The anchor sits on the rectangle's left edge, so its h becomes the line's left end, one
    // pixel away. On v the line is 80 pixels below the bottom edge, too far for a guide.
    EXPECT_FLOAT_EQ(result.h, line->GetExtents().left) << "the left edges line up";
    EXPECT_EQ(h.GetCount(), 1u);
    EXPECT_EQ(v.GetCount(), 0u);
}

} // namespace
