/*
 * Drives the arc tool with scripted mouse events and checks the arc that the gesture leaves as the
 * last shape. Nearly the whole gesture is queued before the tool's press handler runs, because the
 * handler reads the events that follow the press itself. The tool id set in a test selects the
 * kind of arc, from -371 to -374. Two tests skip the gesture and call the angle snapping and the
 * sweep tracking directly. Points are vertical first with v growing downward; an arc's start and
 * end angles are bearings, 0 at the top and 90 at the right.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLArcTool.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLEArcShape.h"

#include <cmath>

using namespace tool_test;

namespace {

class ArcToolTest : public CreationFixture<QLArcTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // The miss count belongs to the class, not to the tool object, so misses would carry over
        // from one test to the next.
        QLArcTool::resetMissCount();
    }
    // A press at the centre, a drag to the start and a release, a move to the end and a click.
    bool TwoPhase(
        const CoordPoint& centre, const CoordPoint& start, const CoordPoint& end, quint64 flags = 0)
    {
        Then(EventType::LeftMouseDown, View(centre), 1.0, flags);
        Then(EventType::LeftMouseDragged, View(Middle(centre, start)), 0.02, flags);
        Then(EventType::LeftMouseDragged, View(start), 0.02, flags);
        Then(EventType::LeftMouseUp, View(start), 0.02, flags);
        Then(EventType::MouseMoved, View(Middle(start, end)), 0.02, flags);
        Then(EventType::MouseMoved, View(end), 0.02, flags);
        Then(EventType::LeftMouseDown, View(end), 0.02, flags);
        const bool made = RunPress(*fTool);
        // The tool acts on the final press and returns without this release; it is queued and
        // taken out again here so that the next gesture does not begin with it.
        Then(EventType::LeftMouseUp, View(end));
        fEvents.next(EventMasks::LeftMouseUp, EventSource::Forever);
        return made;
    }
    static CoordPoint Middle(const CoordPoint& a, const CoordPoint& b)
    {
        return CoordPoint((a.v + b.v) / 2, (a.h + b.h) / 2);
    }
    CQLEArcShape* LastArc() const
    {
        return Shapes().empty() ? nullptr : dynamic_cast<CQLEArcShape*>(Shapes().back());
    }
};

TEST_F(ArcToolTest, TheRadiusArcSnapsItsRadiusToTheGridUnlessCommand)
{
    fTool->setToolId(-371);
    fFrame->fSnapStep = LongRatio {10, 1};
    const CoordPoint c = Snapped(Origin() + CoordPoint(100, 100));
    // The pen has end marks; arcs leave them off.
    fLayer->GetDocument()->GetPenModel()->fEndCap[0] = 1;
    fLayer->GetDocument()->GetPenModel()->fEndCap[1] = 2;
    const CoordPoint start = Snapped(c + CoordPoint(0, 33));
    struct Case {
        quint64 flags;
        float radius;
    };
    // With a snap step of 10 a length of 33 becomes 30; with Command held the distance from centre
    // to start is taken as it is.
    for (const Case& k : {Case {0, 30}, Case {ModifierFlag::Command, PointLength(start - c)}}) {
        SCOPED_TRACE(k.flags);
        ASSERT_TRUE(TwoPhase(c, start, c + CoordPoint(-33, 0), k.flags));
        CQLEArcShape* arc = LastArc();
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->fShapeType, 21);
        EXPECT_NEAR(arc->GetRadii().h, k.radius, 1e-3);
        // A quarter counter-clockwise from the right: bearings 90 to 0.
        EXPECT_NEAR(arc->fStartAngle, 90, 1e-3);
        EXPECT_NEAR(NormalizeAngle(arc->fEndAngle), 0, 1e-3);
        EXPECT_EQ(arc->GetPenModel().fEndCap[0], 0);
        EXPECT_EQ(arc->GetPenModel().fEndCap[1], 0);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    }
}

TEST_F(ArcToolTest, AnglesSnapToTheDocumentsStepsOrToEighthsWithShift)
{
    const CoordPoint c(0, 0);
    const auto at = [&](double degrees, float length) {
        return CoordPoint(
            float(length * AngleSin(float(degrees))), float(length * AngleCos(float(degrees))));
    };
    struct Case {
        const char* name;
        int snap;
        quint64 flags;
        double mouse;
        double snapped;
    };
    // 24 steps are 15 degrees each: 37 / 15 = 2.47 rounds to 2, giving 30, and 50 / 15 = 3.33
    // rounds to 3, giving 45. Shift uses steps of 45 degrees although the document asks for 15: 70
    // / 45 = 1.56 rounds to 2, giving 90.
    const Case cases[] = {
        {"24 steps: 15 degrees", 24, 0, 37, 30},
        {"24 steps onto a diagonal, exactly", 24, 0, 50, 45},
        {"Shift: eighths", 24, ModifierFlag::Shift, 70, 90},
        {"no snap", 0, 0, 37, 37},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fLayer->GetDocument()->SetAngleSnap(k.snap);
        CoordPoint p = at(k.mouse, 80);
        fTool->snapAngle(&p, c, k.flags);
        EXPECT_NEAR(PointAngle(p - c), k.snapped, 1e-3);
        if (k.snapped == 45) {
            // The diagonal and the vertical are compared exactly, without a tolerance; v grows
            // downward, hence the minus sign. The remaining angles have to keep the mouse's
            // distance of 80.
            EXPECT_EQ(p.v, -p.h);
        } else if (k.snapped == 90) {
            EXPECT_EQ(p.h, 0);
        } else {
            EXPECT_NEAR(PointLength(p - c), 80, 1e-3);
        }
    }
}

TEST_F(ArcToolTest, TheSweepFollowsTheWayTheMouseWentRound)
{
    fTool->setToolId(-371);
    const CoordPoint c(0, 0);
    const auto at = [&](double degrees) {
        return CoordPoint(
            float(100 * AngleSin(float(degrees))), float(100 * AngleCos(float(degrees))));
    };
    // The block carries the sweep and its direction from one mouse point to the next, so every
    // case needs a new one.
    const auto fresh = [&] {
        LongArcSketcherBlock block;
        block.fID = 21;
        block.fCenter = c;
        block.fFirstPoint = at(0);
        block.fRadius = 100;
        return block;
    };
    struct Case {
        const char* name;
        std::vector<double> path;
        float sweep;
        int reversed;
    };
    // The end point alone cannot tell a sweep of 270 from one of 90 the other way; the points in
    // between decide. Close to the start the sweep falls to none: at 359.3 the mouse is 0.7
    // degrees short of the full turn, within 0.81, while -0.9 lies beyond that and gives a
    // clockwise sweep.
    const Case cases[] = {
        {"counter-clockwise", {10, 90}, 90, 0},
        {"clockwise", {-10, -90}, 90, 1},
        {"past 180 it keeps growing", {10, 90, 170, 190, 270}, 270, 0},
        {"under 0.670013 degrees: none", {0.6}, 0, 0},
        {"just over: a sweep", {0.7}, 0.7f, 0},
        {"within 0.81 across zero: none", {10, 90, 170, 190, 270, 359.3}, 0, 0},
        {"just outside across zero: the other way", {-0.9}, 0.9f, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LongArcSketcherBlock block = fresh();
        for (double d : k.path)
            fTool->arcFeedBack(at(d), &block);
        EXPECT_NEAR(block.fSweep, k.sweep, 2e-3);
        EXPECT_EQ(block.fReversed, k.reversed);
        // Holds for both directions, because a clockwise sweep swaps the two ends: 90 clockwise
        // from the right is stored as 180 to 90, and the difference is again 90.
        EXPECT_NEAR(NormalizeAngle(block.fStartAngle - block.fEndAngle), k.sweep, 2e-3);
    }
}

TEST_F(ArcToolTest, AClockwiseGestureMakesTheArcItTraced)
{
    fTool->setToolId(-371);
    const CoordPoint c = Snapped(Origin() + CoordPoint(100, 100));
    ASSERT_TRUE(TwoPhase(c, c + CoordPoint(0, 40), c + CoordPoint(40, 0)));
    CQLEArcShape* arc = LastArc();
    ASSERT_NE(arc, nullptr);
    // From straight down counter-clockwise to the right: bearings 180 to 90.
    EXPECT_NEAR(NormalizeAngle(arc->fStartAngle), 180, 1e-3);
    EXPECT_NEAR(arc->fEndAngle, 90, 1e-3);
}

TEST_F(ArcToolTest, ThreePointsMakeAnArcAndCollinearOnesNothing)
{
    fTool->setToolId(-372);
    const CoordPoint a = Snapped(Origin() + CoordPoint(100, 100));
    const CoordPoint b = Snapped(a + CoordPoint(0, 40));
    // For this tool the three arguments are just three points on the arc. These lie on one
    // horizontal line, through which no circle passes.
    EXPECT_FALSE(TwoPhase(a, b, Snapped(a + CoordPoint(0, 90))));
    EXPECT_TRUE(Shapes().empty());
    // Before snapping, the offsets (0, 0), (0, 40) and (20, 20) lie on a circle of radius 20
    // around (0, 20).
    const CoordPoint c = Snapped(a + CoordPoint(20, 20));
    ASSERT_TRUE(TwoPhase(a, b, c));
    CQLEArcShape* arc = LastArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->fShapeType, 23);
    for (const CoordPoint& p : {a, b, c})
        EXPECT_NEAR(PointLength(p - arc->GetCenter()), arc->GetRadii().h, 1e-2);
}

TEST_F(ArcToolTest, TheEllipticalArcHasNoEndMarksAndNeedsASize)
{
    fTool->setToolId(-373);
    fLayer->GetDocument()->GetPenModel()->fEndCap[1] = 3;
    const CoordPoint c = Snapped(Origin() + CoordPoint(100, 100));
    // Under 2 units high: refused after the first drag.
    const CoordPoint flat = c + CoordPoint(1, 40);
    // Queued by hand and without a second phase: the tool gives up after this release, and further
    // events would be left for the next gesture.
    Then(EventType::LeftMouseDown, View(c), 1.0);
    Then(EventType::LeftMouseDragged, View(flat));
    Then(EventType::LeftMouseUp, View(flat));
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
    ASSERT_TRUE(TwoPhase(c, Snapped(c + CoordPoint(20, 40)), Snapped(c + CoordPoint(-30, -30))));
    CQLEArcShape* arc = LastArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->fShapeType, 22);
    const CoordPoint corner = Snapped(c + CoordPoint(20, 40));
    // The corner of the drag gives both radii, 20 high and 40 wide before snapping; the last point
    // lies off that ellipse, so it can only set the end angle.
    EXPECT_NEAR(arc->GetRadii().h, corner.h - c.h, 1e-3);
    EXPECT_NEAR(arc->GetRadii().v, corner.v - c.v, 1e-3);
    EXPECT_EQ(arc->GetPenModel().fEndCap[1], 0);
}

TEST_F(ArcToolTest, TheParallelArcCopiesTheClickedArcAtTheNewRadius)
{
    const CoordPoint c = Snapped(Origin() + CoordPoint(150, 150));
    LongArcSketcherBlock block;
    block.fID = 21;
    block.fCenter = c;
    block.fRadius = 50;
    block.fRadii = CoordPoint(50, 50);
    block.fStartAngle = 90; // from the right counter-clockwise to the top
    block.fEndAngle = 0;
    InitDefaultPenModel(&block.fPenModel);
    auto* clicked = new CQLEArcShape(block);
    fLayer->AddShape(clicked, nullptr, Layer::kAddInFront, true);

    fTool->setToolId(-374);
    const CoordPoint on = clicked->GetShapePoint(3);
    // 56 up and 56 to the right is about 79 from the centre before snapping, and that distance
    // becomes the new radius in place of 50.
    const CoordPoint pointer = Snapped(c + CoordPoint(-56, 56));
    Then(EventType::LeftMouseDown, View(on), 1.0);
    Then(EventType::LeftMouseUp, View(on));
    Then(EventType::MouseMoved, View(pointer), 0.05);
    Then(EventType::LeftMouseDown, View(pointer), 0.05);
    Then(EventType::LeftMouseUp, View(pointer));
    ASSERT_TRUE(RunPress(*fTool));
    ASSERT_EQ(Shapes().size(), 2u);
    CQLEArcShape* arc = LastArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_NE(arc, clicked);
    EXPECT_EQ(arc->fShapeType, 21);
    EXPECT_EQ(arc->GetCenter(), c);
    EXPECT_NEAR(arc->GetRadii().h, PointLength(pointer - c), 1e-3);
    EXPECT_EQ(arc->fStartAngle, clicked->fStartAngle);
    EXPECT_EQ(arc->fEndAngle, clicked->fEndAngle);
    EXPECT_NEAR(PointLength(arc->GetShapePoint(1) - c), arc->GetRadii().h, 1e-2);
    EXPECT_NEAR(clicked->GetRadii().h, 50, 1e-4);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
}

TEST_F(ArcToolTest, TheParallelArcWantsACircularArc)
{
    fTool->setToolId(-374);
    const CoordPoint away = Origin();
    for (int i = 0; i < 4; ++i) {
        Then(EventType::LeftMouseDown, View(away), 1.0);
        Then(EventType::LeftMouseUp, View(away));
        EXPECT_FALSE(RunPress(*fTool));
    }
    // Each miss beeps, but four misses bring a single alert, and the count is back at 0 after it,
    // so the next miss starts a new round.
    EXPECT_EQ(fBeeper.count(), 4);
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(
        fAlerts.last().alert.messageText, QStringLiteral("You must click on a circular arc."));
    EXPECT_EQ(QLArcTool::missCount(), 0);
}

} // namespace
