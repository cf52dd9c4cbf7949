/*
 * Draws curves with queued mouse events and checks which points end up in the shape. The tool id
 * selects Bézier, spline, or open, closed and fitted freehand. The anchor-based kinds take several
 * clicks and end with a quick second click, while freehand strokes end with the release. In each
 * test the events are queued first and RunPress then runs the whole gesture. Positions are given
 * in view pixels, and the shape's points are compared with the same positions converted to the
 * layer.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLCurveTool.h"
#include "engine/shapes/CQLCubicShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"

#include <cmath>

using namespace tool_test;

namespace {

class CurveToolTest : public CreationFixture<QLCurveTool> {
protected:
    QPointF P(float dx, float dy) const { return fOrigin + QPointF(dx, dy); }
    // The layer point for the same offsets as P, so an expected point carries the same rounding as
    // the event that made it.
    CoordPoint L(float dx, float dy) const { return LayerPointOf(P(dx, dy)); }
    void Click(QPointF at, bool soon = false)
    {
        // A delay of 1.0 keeps a click apart from the one before; 0.05 makes the pair a
        // double-click, which ends the curve.
        Then(EventType::LeftMouseDown, at, soon ? 0.05 : 1.0);
        Then(EventType::LeftMouseUp, at, 0.02);
    }
    void Move(QPointF to) { Then(EventType::MouseMoved, to); }
};

TEST_F(CurveToolTest, BezierDropsTheTrailingTripleAndMirrorsTheFirstHandles)
{
    fTool->setToolId(-401);
    // The press sets the first anchor and the drag pulls out its handle, so the release point (20,
    // -20) turns up below as shape point 1.
    Drag({P(0, 0), P(10, -10), P(20, -20)});
    Move(P(60, 0));
    Move(P(80, 0));
    Click(P(80, 0));
    Click(P(80, 0), true);
    EXPECT_TRUE(RunPress(*fTool));
    auto* curve = dynamic_cast<CQLSpecificBezierShape*>(OnlyShape());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->fShapeType, 32);
    // One segment takes four points: anchor, two handles, anchor. The closing double-click leaves
    // no further triple behind.
    ASSERT_EQ(curve->GetNumShapePoints(), 4);
    EXPECT_EQ(curve->GetShapePoint(0), L(0, 0));
    EXPECT_EQ(curve->GetShapePoint(1), L(20, -20));
    EXPECT_EQ(curve->GetShapePoint(3), L(80, 0));
    EXPECT_FALSE(curve->IsClosed());
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
}

TEST_F(CurveToolTest, BezierDoubleClickOnTheFirstPointMakesNothing)
{
    fTool->setToolId(-401);
    Then(EventType::LeftMouseDown, P(0, 0), 1.0);
    Then(EventType::LeftMouseUp, P(0, 0), 0.02);
    // The quick second click ends the curve with a single anchor, which is too little for a shape.
    // The tool still reports itself finished.
    Click(P(0, 0), true);
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(fDelegate.finished, 1);
}

TEST_F(CurveToolTest, BezierClosesOnTheStartAfterThreeAnchors)
{
    fTool->setToolId(-401);
    Drag({P(0, 0), P(0, 0)});
    Move(P(50, 0));
    Click(P(50, 0));
    Move(P(50, 50));
    Click(P(50, 50));
    // Close to the start but not on it: the curve still closes, and its last point is the start
    // itself, not (2, 1).
    Move(P(2, 1));
    Click(P(2, 1));
    Click(P(2, 1), true);
    EXPECT_TRUE(RunPress(*fTool));
    CQLShape* curve = OnlyShape();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->IsClosed());
    EXPECT_EQ(curve->GetShapePoint(curve->GetNumShapePoints() - 1), L(0, 0));
}

TEST_F(CurveToolTest, OneSplineSegmentMakesNothing)
{
    fTool->setToolId(-402);
    // One segment: nothing.
    Drag({P(0, 0), P(20, 0), P(40, 0)});
    // This click falls where the drag ended, so it adds no new anchor to the one segment already
    // there.
    Click(P(40, 0));
    Click(P(40, 0), true);
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
}

TEST_F(CurveToolTest, SplineThroughTwoAnchors)
{
    fTool->setToolId(-402);
    Drag({P(0, 0), P(20, 0), P(40, 0)});
    Move(P(60, 30));
    Move(P(80, 40));
    Click(P(80, 40));
    Click(P(80, 40), true);
    EXPECT_TRUE(RunPress(*fTool));
    auto* spline = dynamic_cast<CQLCubicShape*>(OnlyShape());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->fShapeType, 31);
    // Two segments of three points each, plus the starting point, make the 7 points expected
    // below.
    EXPECT_EQ(spline->GetPrincipalVertexCount(), 2); // segments
    EXPECT_EQ(spline->GetNumShapePoints(), 7);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
}

TEST_F(CurveToolTest, FreehandRecordsMovesOverFivePixels)
{
    fTool->setToolId(-403);
    // Steps under 5 pixels record nothing: a single point makes no shape.
    Drag({P(0, 0), P(2, 1), P(4, 3), P(3, 4)});
    // The last two drag points, (4, 3) and (3, 4), lie exactly 5 pixels from the start, so the
    // limit itself does not count as a move.
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());

    // Distance is measured from the last recorded point, not from the last event; otherwise steps
    // of 3 pixels would never pass the limit. From 0, the event at 3 is skipped and the one at 6
    // recorded, and so on.
    std::vector<QPointF> stroke;
    for (int i = 0; i <= 10; ++i)
        stroke.push_back(P(float(i * 3), 0)); // every other step is recorded
    Drag(stroke);
    EXPECT_TRUE(RunPress(*fTool));
    auto* line = dynamic_cast<CQLPolygonShape*>(OnlyShape());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fShapeType, 3);
    EXPECT_FALSE(line->IsClosed());
    EXPECT_EQ(line->GetNumShapePoints(), 6); // 0, 6, 12, 18, 24 and 30
    EXPECT_EQ(line->fFillModel.fFillType, 0);
}

TEST_F(CurveToolTest, OptionPausesAndShiftErases)
{
    fTool->setToolId(-403);
    Then(EventType::LeftMouseDown, P(0, 0), 1.0);
    Then(EventType::LeftMouseDragged, P(10, 0));
    // With Option held, 20 and 40 are not recorded. The stroke resumes at 50, joined straight to
    // 10.
    Then(EventType::LeftMouseDragged, P(20, 0), 0.02, ModifierFlag::Option);
    Then(EventType::LeftMouseDragged, P(40, 0), 0.02, ModifierFlag::Option);
    Then(EventType::LeftMouseDragged, P(50, 0));
    Then(EventType::LeftMouseDragged, P(60, 0));
    Then(EventType::LeftMouseDragged, P(58, 0), 0.02, ModifierFlag::Shift); // erases 60
    Then(EventType::LeftMouseUp, P(58, 0), 0.02, ModifierFlag::Shift);
    EXPECT_TRUE(RunPress(*fTool));
    CQLShape* line = OnlyShape();
    ASSERT_NE(line, nullptr);
    // 60 was erased; the release point is more than 5 pixels from 50.
    ASSERT_EQ(line->GetNumShapePoints(), 4);
    EXPECT_EQ(line->GetShapePoint(1), L(10, 0));
    EXPECT_EQ(line->GetShapePoint(2), L(50, 0));
    EXPECT_EQ(line->GetShapePoint(3), L(58, 0));
}

TEST_F(CurveToolTest, ClosedFreehandTakesTheDocumentFill)
{
    fTool->setToolId(-404);
    // Type 1 differs from the 0 that open strokes end up with, so the check below can tell the
    // document's fill from none.
    fLayer->GetDocument()->GetFillModel()->fFillType = 1;
    Drag({P(0, 0), P(30, 0), P(30, 30)});
    EXPECT_TRUE(RunPress(*fTool));
    CQLShape* shape = OnlyShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->IsClosed());
    EXPECT_EQ(shape->GetFillModel().fFillType, 1);
}

class OpenFreehandTest : public CreationFixture<QLOpenFreeHandCurveTool> { };

TEST_F(OpenFreehandTest, FittingLeavesFewerAnchorsThanPoints)
{
    fTool->setToolId(-405);
    std::vector<QPointF> stroke;
    // Traces a half circle of radius 150 in 61 points about 8 pixels apart, from (300, 0) through
    // (150, 150) to (0, 0).
    for (int i = 0; i <= 60; ++i) {
        const double a = i * 3.14159265358979 / 60;
        stroke.push_back(fOrigin + QPointF(150 + 150 * std::cos(a), 150 * std::sin(a)));
    }
    Drag(stroke);
    EXPECT_TRUE(RunPress(*fTool));
    auto* curve = dynamic_cast<CQLSpecificBezierShape*>(OnlyShape());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->fShapeType, 32);
    // The number of segments is left to the fitting, so only loose bounds are set. The two ends,
    // however, must match the stroke exactly.
    EXPECT_GE(curve->GetPrincipalVertexCount(), 1);
    EXPECT_LT(curve->GetNumShapePoints(), 30); // far fewer than the 61 recorded points
    EXPECT_EQ(curve->GetShapePoint(0), LayerPointOf(stroke.front()));
    EXPECT_EQ(curve->GetShapePoint(curve->GetNumShapePoints() - 1), LayerPointOf(stroke.back()));
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
}

} // namespace
