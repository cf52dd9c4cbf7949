/*
 * Checks the tangent geometry on plain numbers, then drives the special lines tool with simulated
 * mouse events. The geometry tests verify properties such as distance from a centre or a right
 * angle, mostly without fixed coordinates. In the tool tests the tool id set first decides which
 * kind of line is drawn; a press on an existing shape chooses the reference and a later click
 * places the line. Events are queued with Then and consumed by RunPress, after which the tests
 * look at the newest shape, the undo title, the beeps and the alerts.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLSpecialLinesTool.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/EllipticalBlocks.h"

#include <cmath>

using namespace tool_test;

namespace {

// Signed distance of p from the line through a and b (the sign tells the side).
double SideDistance(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b)
{
    // The cross product of the line's direction and the offset from a, divided by the line's
    // length. For a at (0, 0), b at (0, 100) and p at (-20, 0) it gives 20, so points above a line
    // running to the right are positive. a and b must differ, or the division is by zero.
    const double dv = b.v - a.v;
    const double dh = b.h - a.h;
    return ((p.h - a.h) * dv - (p.v - a.v) * dh) / std::hypot(dv, dh);
}

TEST(SpecialLinesGeometry, TangentsOfTwoCirclesTouchBothOnTheSideOfTheClicks)
{
    // The centres are 100 apart and the radii add up to 30, so the circles are disjoint and both
    // outer and both crossing tangents exist. The clicks decide which one is returned.
    const CoordPoint c1(0, 0);
    const CoordPoint c2(0, 100);
    const float r1 = 20;
    const float r2 = 10;
    struct Case {
        const char* name;
        CoordPoint click1;
        CoordPoint click2;
        bool outer;
    };
    const Case cases[] = {
        {"both above: outer", CoordPoint(-20, 0), CoordPoint(-10, 100), true},
        {"both below: outer", CoordPoint(20, 0), CoordPoint(10, 100), true},
        {"above and below: crossing", CoordPoint(-20, 0), CoordPoint(10, 100), false},
        {"below and above: crossing", CoordPoint(20, 0), CoordPoint(-10, 100), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // CircleTangentPoints reads the clicks from these two points and overwrites them with the
        // points of contact, so it gets copies and the case keeps its clicks for the last check.
        CoordPoint p1 = k.click1;
        CoordPoint p2 = k.click2;
        ASSERT_TRUE(CircleTangentPoints(c1, c2, &p1, &p2, r1, r2));
        EXPECT_NEAR(PointLength(p1 - c1), r1, 1e-3);
        EXPECT_NEAR(PointLength(p2 - c2), r2, 1e-3);
        // Lying on the circles is not enough, as a secant does that too. The line is a tangent
        // only if each centre is exactly one radius away from it.
        const double d1 = SideDistance(c1, p1, p2);
        const double d2 = SideDistance(c2, p1, p2);
        EXPECT_NEAR(std::fabs(d1), r1, 1e-2);
        EXPECT_NEAR(std::fabs(d2), r2, 1e-2);
        EXPECT_EQ(d1 * d2 > 0, k.outer); // outer: both centres on one side
        // The tangent lies on the side of the first click.
        EXPECT_EQ(p1.v < 0, k.click1.v < 0);
    }
    // One circle inside the other, coincident centres, a crossing tangent of overlapping circles.
    CoordPoint p1(-20, 0);
    CoordPoint p2(-5, 5);
    // The small circle reaches from the centre's distance of 5 to at most 10, well inside radius
    // 20, so no line touches both.
    EXPECT_FALSE(CircleTangentPoints(c1, CoordPoint(0, 5), &p1, &p2, 20, 5));
    EXPECT_FALSE(CircleTangentPoints(c1, c1, &p1, &p2, 20, 10));
    // The clicks are set anew, one above and one below, to ask for a crossing tangent. That needs
    // centres at least 20 + 10 = 30 apart, and these are only 25 apart.
    p1 = CoordPoint(-20, 0);
    p2 = CoordPoint(10, 25);
    EXPECT_FALSE(CircleTangentPoints(c1, CoordPoint(0, 25), &p1, &p2, 20, 10));
}

TEST(SpecialLinesGeometry, TangentFromAPointAndAnchorPoints)
{
    const CoordPoint c(0, 0);
    // A triangle with sides 30, 40 and 50: the tangent is 40 long and touches at h = 30 * 30 / 50
    // = 18 and v = 24 or -24.
    const CoordPoint p(0, 50);
    CoordPoint t0;
    CoordPoint t1;
    // The first argument picks one of the two tangents, which mirror each other across the line
    // from the centre to the point.
    ASSERT_TRUE(TangentPointFromPoint(false, c, p, 30, &t0));
    ASSERT_TRUE(TangentPointFromPoint(true, c, p, 30, &t1));
    for (const CoordPoint& t : {t0, t1}) {
        EXPECT_NEAR(PointLength(t - c), 30, 1e-3);
        // The dot product of the radius and the tangent must vanish, as they meet at a right
        // angle.
        EXPECT_NEAR((t.v - c.v) * (p.v - t.v) + (t.h - c.h) * (p.h - t.h), 0, 1e-2);
    }
    EXPECT_NEAR(t0.v, -t1.v, 1e-3); // the two sides
    EXPECT_NE(t0.v, 0);
    CoordPoint none;
    // A point exactly on the circle is refused just like one inside it, so callers get no line of
    // zero length.
    EXPECT_FALSE(TangentPointFromPoint(false, c, CoordPoint(0, 30), 30, &none));
    EXPECT_FALSE(TangentPointFromPoint(false, c, CoordPoint(5, 5), 30, &none));

    // A point inside the circle is pushed outwards along its own radius: (-10, 0) becomes (-30,
    // 0).
    const CoordPoint n = NearestCirclePoint(c, CoordPoint(-10, 0), 30);
    EXPECT_NEAR(n.v, -30, 1e-4);
    EXPECT_NEAR(n.h, 0, 1e-4);
}

class SpecialLinesToolTest : public CreationFixture<QLSpecialLinesTool> {
protected:
    CQLCircle* AddCircle(const CoordPoint& centre, float radius)
    {
        LongCircleInfo info {};
        info.fCenter = centre;
        // No radius is set here: the size follows from the centre and this point on the
        // circumference.
        info.fFirstPoint = CoordPoint(centre.v, centre.h + radius);
        InitDefaultPenModel(&info.fPenModel);
        auto* circle = new CQLCircle(&info);
        fLayer->AddShape(circle, nullptr, Layer::kAddInFront, true);
        return circle;
    }
    // A click on the shape, moves to the points and a click at the last one.
    bool ClickMoveClick(const CoordPoint& first, std::vector<CoordPoint> then, quint64 flags = 0)
    {
        Then(EventType::LeftMouseDown, View(first), 1.0, flags);
        Then(EventType::LeftMouseUp, View(first), 0.02, flags);
        for (const CoordPoint& p : then)
            Then(EventType::MouseMoved, View(p), 0.05, flags);
        // The list must hold at least one point, since back() of an empty vector is undefined.
        Then(EventType::LeftMouseDown, View(then.back()), 0.05, flags);
        Then(EventType::LeftMouseUp, View(then.back()), 0.02, flags);
        return RunPress(*fTool);
    }
    // Relies on new shapes coming last in Shapes(). It is null when the layer is empty or when the
    // newest shape is not a line, so tests check it before use.
    CQLLineShape* LastLine() const
    {
        return Shapes().empty() ? nullptr : dynamic_cast<CQLLineShape*>(Shapes().back());
    }
};

TEST_F(SpecialLinesToolTest, ATangentFromAPointTouchesTheCircleOnTheSideOptionChooses)
{
    fTool->setToolId(-325);
    const CoordPoint c = Snapped(Origin() + CoordPoint(100, 100));
    AddCircle(c, 30);
    // The rightmost point of the circle, since the press has to hit its outline to choose it.
    const CoordPoint on = Snapped(CoordPoint(c.v, c.h + 30));
    const CoordPoint p = Snapped(c + CoordPoint(0, 80));
    CoordPoint ends[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Both rounds use the same points and differ only in the Option key, so any difference in
        // the result comes from the key.
        ASSERT_TRUE(ClickMoveClick(on, {p}, i ? ModifierFlag::Option : 0));
        CQLLineShape* line = LastLine();
        ASSERT_NE(line, nullptr);
        // The line runs from the clicked point to the circle: point 0 is the click and point 1 the
        // point of contact.
        EXPECT_EQ(line->GetShapePoint(0), p);
        ends[i] = line->GetShapePoint(1);
        EXPECT_NEAR(PointLength(ends[i] - c), 30, 1e-2);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    }
    // For radius 30 and distance 80 the contact points lie about 27.8 above and below the centre,
    // some 55 apart, so a limit of 10 leaves ample room for rounding.
    EXPECT_GT(std::fabs(ends[0].v - ends[1].v), 10); // the other side
    EXPECT_EQ(fTool->mistakeCount(), 0);
}

TEST_F(SpecialLinesToolTest, PressingInsideTheCircleExplainsAndTheLineGoesOn)
{
    fTool->setToolId(-325);
    const CoordPoint c = Snapped(Origin() + CoordPoint(100, 100));
    AddCircle(c, 30);
    const CoordPoint on = Snapped(CoordPoint(c.v, c.h + 30));
    // About 7 from the centre of a circle with radius 30, so no tangent passes through it.
    const CoordPoint inside = Snapped(c + CoordPoint(5, 5));
    const CoordPoint outside = Snapped(c + CoordPoint(0, 80));
    // Queued by hand because ClickMoveClick clicks only at its last point, and here a refused
    // click must come in between.
    Then(EventType::LeftMouseDown, View(on), 1.0);
    Then(EventType::LeftMouseUp, View(on));
    Then(EventType::MouseMoved, View(inside), 0.05);
    Then(EventType::LeftMouseDown, View(inside), 0.05);
    Then(EventType::LeftMouseUp, View(inside));
    Then(EventType::MouseMoved, View(outside), 0.05);
    Then(EventType::LeftMouseDown, View(outside), 0.05);
    Then(EventType::LeftMouseUp, View(outside));
    // One run consumes the whole sequence: the refused click raises the alert but must not end the
    // gesture, or the last click would have no circle to start from.
    ASSERT_TRUE(RunPress(*fTool));
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(
        fAlerts.last().alert.messageText, QStringLiteral("A tangent does not exist as requested."));
    ASSERT_NE(LastLine(), nullptr);
    EXPECT_EQ(LastLine()->GetShapePoint(0), outside);
}

TEST_F(SpecialLinesToolTest, TwoCirclesClickedOnOneSideGiveTheOuterTangent)
{
    fTool->setToolId(-326);
    const CoordPoint c1 = Snapped(Origin() + CoordPoint(100, 60));
    const CoordPoint c2 = Snapped(Origin() + CoordPoint(100, 200));
    AddCircle(c1, 30);
    AddCircle(c2, 15);
    // Both clicks are on the tops of their circles, which asks for the outer tangent above them.
    const CoordPoint top1(c1.v - 30, c1.h);
    const CoordPoint top2(c2.v - 15, c2.h);
    ASSERT_TRUE(ClickMoveClick(top1, {top2}));
    CQLLineShape* line = LastLine();
    ASSERT_NE(line, nullptr);
    const CoordPoint a = line->GetShapePoint(0);
    const CoordPoint b = line->GetShapePoint(1);
    EXPECT_NEAR(std::fabs(SideDistance(c1, a, b)), 30, 0.05);
    EXPECT_NEAR(std::fabs(SideDistance(c2, a, b)), 15, 0.05);
    // Equal signs mean that both centres lie on the same side of the line, which is what tells an
    // outer tangent from a crossing one.
    EXPECT_GT(SideDistance(c1, a, b) * SideDistance(c2, a, b), 0);
    EXPECT_LT(a.v, c1.v);

    // The same circle twice: no tangent.
    Undo().undo();
    // The undo above took the tangent away, so the count of 2 below means just the circles. The
    // refusal must come as an alert and without a beep.
    ClickMoveClick(top1, {top1});
    EXPECT_EQ(fBeeper.count(), 0);
    EXPECT_EQ(Shapes().size(), 2u);
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(
        fAlerts.last().alert.messageText, QStringLiteral("A tangent does not exist as requested."));
}

TEST_F(SpecialLinesToolTest, TheFourthWrongClickInARowExplainsAndAHitRestartsTheCount)
{
    fTool->setToolId(-327);
    const CoordPoint a = Snapped(Origin() + CoordPoint(100, 0));
    const CoordPoint b = Snapped(Origin() + CoordPoint(100, 200));
    CQLLineShape* edge = view_test::AddLine(fLayer, a.v, a.h, b.v, b.h);
    const CoordPoint c = Snapped(Origin() + CoordPoint(250, 100));
    AddCircle(c, 20);
    const CoordPoint empty = Snapped(Origin() + CoordPoint(20, 20));
    // One whole click. The return value is ignored for the misses, which are judged by beeps and
    // the mistake count.
    const auto click = [&](const CoordPoint& p) {
        Then(EventType::LeftMouseDown, View(p), 1.0);
        Then(EventType::LeftMouseUp, View(p));
        return RunPress(*fTool);
    };
    click(empty);
    click(CoordPoint(c.v, c.h + 20)); // a circle has no straight edges
    click(empty);
    // The first three misses only beep; the text explanation is held back until the fourth.
    EXPECT_EQ(fBeeper.count(), 3);
    EXPECT_EQ(fTool->mistakeCount(), 3);

    // A hit restarts the count: a parallel 20 units below, with the edge's pen and length.
    const CoordPoint mid = Snapped(CoordPoint(a.v, (a.h + b.h) / 2));
    const CoordPoint below = Snapped(mid + CoordPoint(20, 0));
    ASSERT_TRUE(ClickMoveClick(mid, {below}));
    // Without this reset the next miss would already count as the fourth and bring up the alert.
    EXPECT_EQ(fTool->mistakeCount(), 0);
    CQLLineShape* line = LastLine();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line, edge);
    EXPECT_NEAR(line->GetShapePoint(0).v, below.v, 1e-3);
    EXPECT_NEAR(line->GetShapePoint(1).v, below.v, 1e-3);
    // The click gives only the distance from the edge. The length of 200 is taken over from the
    // edge itself.
    EXPECT_NEAR(line->GetShapePoint(1).h - line->GetShapePoint(0).h, b.h - a.h, 1e-3);
    EXPECT_EQ(line->GetPenModel().GetWidth(), edge->GetPenModel().GetWidth());
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));

    // Three misses after the hit must stay without an alert, which shows that the earlier three no
    // longer count.
    for (int i = 0; i < 3; ++i)
        click(empty);
    EXPECT_EQ(fAlerts.count(), 0);
    click(empty);
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("You must click on an object with straight edges."));
    // The explanation also clears the count, so another three misses would beep first.
    EXPECT_EQ(fTool->mistakeCount(), 0);
}

TEST_F(SpecialLinesToolTest, PerpendicularAndEndPointLines)
{
    const CoordPoint a = Snapped(Origin() + CoordPoint(100, 0));
    const CoordPoint b = Snapped(Origin() + CoordPoint(100, 200));
    view_test::AddLine(fLayer, a.v, a.h, b.v, b.h);
    // 30 from b and 170 from a, so a choice of the nearest end must give b.
    const CoordPoint nearB = Snapped(CoordPoint(a.v, b.h - 30));
    const CoordPoint pointer = Snapped(Origin() + CoordPoint(40, 120));

    fTool->setToolId(-321);
    ASSERT_TRUE(ClickMoveClick(nearB, {pointer}));
    EXPECT_NEAR(LastLine()->GetShapePoint(0).v, a.v, 1e-3);
    // The foot of the perpendicular is straight below the pointer at h = 120, not at h = 170 where
    // the edge was pressed.
    EXPECT_NEAR(LastLine()->GetShapePoint(0).h, pointer.h, 1e-3);
    EXPECT_EQ(LastLine()->GetShapePoint(1), pointer);

    fTool->setToolId(-323);
    ASSERT_TRUE(ClickMoveClick(nearB, {pointer}));
    // The line starts at the end nearest to the press, although the press itself was 30 away from
    // it.
    EXPECT_EQ(LastLine()->GetShapePoint(0), b);
    EXPECT_EQ(LastLine()->GetShapePoint(1), pointer);
}

TEST_F(SpecialLinesToolTest, MidAndCentreLinesOfAThreePointArc)
{
    // A three-point arc over the top of its circle, its middle defining point off to one side.
    const CoordPoint c = Snapped(Origin() + CoordPoint(150, 150));
    LongArcSketcherBlock block;
    block.fID = 23;
    block.fCenter = c;
    block.fRadius = 50;
    block.fRadii = CoordPoint(50, 50);
    block.fFirstPoint = CoordPoint(c.v, c.h + 50); // direction 0
    block.fSecondPoint = CoordPoint(c.v - 50, c.h); // direction 90
    block.fThirdPoint = CoordPoint(c.v, c.h - 50); // direction 180
    // These angles have another zero than the directions above: the right-hand start is 90 and the
    // left-hand end is -90, so halfway is 0, straight up.
    block.fStartAngle = 90;
    block.fEndAngle = -90;
    InitDefaultPenModel(&block.fPenModel);
    auto* arc = new CQLEArcShape(block);
    // Moves the middle defining point while keeping it on the circle, as 30 and 40 give radius 50.
    // A midpoint wrongly taken from it would come out at v - 30 where v - 50 is expected.
    arc->fPoints[3] = DBPoint(CoordPoint(c.v - 30, c.h + 40), arc->fPoints[3].GetType(), 0);
    fLayer->AddShape(arc, nullptr, Layer::kAddInFront, true);

    CoordPoint mid;
    ASSERT_TRUE(EdgeOrArcMidPoint(c, arc, &mid));
    EXPECT_NEAR(mid.v, c.v - 50, 1e-2); // halfway in angle, not the third defining point
    EXPECT_NEAR(mid.h, c.h, 1e-2);

    fTool->setToolId(-324);
    const CoordPoint pointer = Snapped(c + CoordPoint(-100, 100));
    ASSERT_TRUE(ClickMoveClick(Snapped(CoordPoint(c.v - 50, c.h)), {pointer}));
    // The press is on the top of the arc, yet the line starts at the arc's centre: the arc only
    // serves to find it.
    EXPECT_EQ(LastLine()->GetShapePoint(0), c);
    EXPECT_EQ(LastLine()->GetShapePoint(1), pointer);
}

} // namespace
