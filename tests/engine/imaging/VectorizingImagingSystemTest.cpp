/*
 * Draws into an imaging system that records flattened points instead of painting, then checks
 * those points and the area and length computed from them. Arcs and curves become runs of short
 * lines, and each point is stored after the current transform has been applied. Later transform
 * changes therefore leave recorded points alone, while calls that build on the current point have
 * to map it back first.
 */
#include "engine/imaging/VectorizingImagingSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = TDynamicArray<VectorizingImagingSystem::PathPoint>;

// Checks the index before reading the list. The ASSERT leaves only this helper, so the calling
// test carries on after a failure. Kind 0 starts a subpath and kind 1 is a line to the point.
void ExpectPoint(const Points& points, uint64_t i, double x, double y, int kind)
{
    ASSERT_LT(i, points.GetCount());
    EXPECT_NEAR(points[i].x, x, 1e-4) << "point " << i;
    EXPECT_NEAR(points[i].y, y, 1e-4) << "point " << i;
    EXPECT_EQ(points[i].kind, kind) << "point " << i;
}

// Closing adds a fifth point equal to the first. The area is signed by direction, and this order
// of corners gives -100, so callers that want a size take the absolute value.
TEST(VectorizingImagingSystem, SquareHasAreaAndLength)
{
    VectorizingImagingSystem vis;
    vis.BeginPath();
    vis.MoveTo(0.0f, 0.0f);
    vis.LineTo(10.0f, 0.0f);
    vis.LineTo(10.0f, 10.0f);
    vis.LineTo(0.0f, 10.0f);
    vis.ClosePath();
    ASSERT_EQ(vis.GetPoints().GetCount(), 5u);
    ExpectPoint(vis.GetPoints(), 4, 0, 0, 1);
    EXPECT_FLOAT_EQ(vis.GetArea(), -100.0f);
    EXPECT_FLOAT_EQ(vis.GetLength(), 40.0f);

    vis.ClosePath(); // already closed
    EXPECT_EQ(vis.GetPoints().GetCount(), 5u);

    vis.BeginPath();
    EXPECT_EQ(vis.GetPoints().GetCount(), 0u);
    EXPECT_EQ(vis.GetArea(), 0.0f);
    EXPECT_EQ(vis.GetLength(), 0.0f);
}

// A quarter turn is 90 / 5 = 18 steps, hence 19 points. The first has kind 0 because there is no
// path yet to join.
TEST(VectorizingImagingSystem, QuarterArcFlattensInFiveDegreeSteps)
{
    VectorizingImagingSystem vis;
    vis.AddArcRadians(0, 0.0f, 0.0f, 10.0f, 0.0f, float(M_PI / 2));
    const Points& p = vis.GetPoints();
    ASSERT_EQ(p.GetCount(), 19u);
    ExpectPoint(p, 0, 10, 0, 0);
    for (int k = 1; k <= 17; ++k) {
        const double a = k * 5 * M_PI / 180;
        ExpectPoint(p, uint64_t(k), 10 * std::cos(a), 10 * std::sin(a), 1);
    }
    ExpectPoint(p, 18, 0, 10, 1);
}

TEST(VectorizingImagingSystem, ArcsInDegreesClockwiseAndFull)
{
    VectorizingImagingSystem vis;
    vis.MoveTo(0.0f, 0.0f);
    vis.AddArc(1, 0.0f, 0.0f, 10.0f, 90.0f, 0.0f);
    const Points& p = vis.GetPoints();
    ExpectPoint(p, 1, 0, 10, 1); // the first arc point joins the path with a line
    ExpectPoint(p, p.GetCount() - 1, 10, 0, 1);
    // Starts at 2 so that each comparison stays within the arc; point 0 is the earlier MoveTo.
    for (uint64_t i = 2; i + 1 < p.GetCount(); ++i)
        EXPECT_LT(p[i].y, p[i - 1].y); // running clockwise, angle falling

    VectorizingImagingSystem full;
    // Equal start and end angles mean a full circle, not an empty arc: area near pi and length
    // near 2 pi for radius 1.
    full.AddArcRadians(0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    full.ClosePath();
    EXPECT_NEAR(std::fabs(full.GetArea()), M_PI, 0.01);
    EXPECT_NEAR(full.GetLength(), 2 * M_PI, 0.01);
}

// Near 1e20 a five-degree step is smaller than the gap between neighbouring floating-point values,
// so a loop that adds steps would never advance. A full turn takes 72 steps, which fits the bound
// of 80; two turns take 144, under 150.
TEST(VectorizingImagingSystem, HugeArcAnglesStillEnd)
{
    VectorizingImagingSystem vis;
    vis.AddArcRadians(0, 0.0f, 0.0f, 1.0f, 0.0f, 1e20f);
    EXPECT_LT(vis.GetPoints().GetCount(), 80u);
    vis.AddArcRadians(1, 0.0f, 0.0f, 1.0f, -1e20f, 1e20f);
    EXPECT_LT(vis.GetPoints().GetCount(), 160u);
    // Angles below the huge bound, thousands of turns apart: at most two turns of points.
    for (int clockwise : {0, 1}) {
        // The list keeps growing across calls, so only the difference belongs to this arc.
        const uint64_t before = vis.GetPoints().GetCount();
        vis.AddArcRadians(
            clockwise, 0.0f, 0.0f, 1.0f, clockwise ? 9e4f : -9e4f, clockwise ? -9e4f : 9e4f);
        EXPECT_LT(vis.GetPoints().GetCount() - before, 150u) << clockwise;
    }
}

TEST(VectorizingImagingSystem, DegenerateCurves)
{
    VectorizingImagingSystem vis;
    vis.MoveTo(0.0f, 0.0f);
    // With the controls on the ends the curve is a straight line, and one point is enough.
    vis.CurveTo(0.0f, 0.0f, 30.0f, 40.0f, 30.0f, 40.0f); // controls on the ends
    ASSERT_EQ(vis.GetPoints().GetCount(), 2u);
    ExpectPoint(vis.GetPoints(), 1, 30, 40, 1);

    VectorizingImagingSystem tiny;
    tiny.MoveTo(5.5f, 5.5f);
    tiny.CurveTo(5.0f, 6.0f, 6.0f, 5.0f, 6.0f, 6.0f);
    ASSERT_EQ(tiny.GetPoints().GetCount(), 2u);
    ExpectPoint(tiny.GetPoints(), 1, 5, 5, 1);

    VectorizingImagingSystem dot;
    dot.MoveTo(1.0f, 1.0f);
    // A curve that never leaves its starting point adds nothing to the path.
    dot.CurveTo(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(dot.GetPoints().GetCount(), 1u);
}

TEST(VectorizingImagingSystem, CurvesFlattenWithinTolerance)
{
    // A quarter circle as a cubic: every recorded point lies close to the circle.
    const float k = 0.5522847f * 100;
    VectorizingImagingSystem vis;
    vis.MoveTo(100.0f, 0.0f);
    // 0.5522847 times the radius is the usual control distance for a quarter circle, so the
    // controls are near (100, 55.2) and (55.2, 100), and the true length is a quarter of 2 pi *
    // 100.
    vis.CurveTo(100.0f, k, k, 100.0f, 0.0f, 100.0f);
    const Points& p = vis.GetPoints();
    ASSERT_GT(p.GetCount(), 8u);
    ExpectPoint(p, p.GetCount() - 1, 0, 100, 1);
    for (uint64_t i = 1; i < p.GetCount(); ++i) {
        EXPECT_NEAR(std::hypot(p[i].x, p[i].y), 100, 0.1) << i;
        // Flattening must not record the same point twice in a row.
        EXPECT_TRUE(p[i].x != p[i - 1].x || p[i].y != p[i - 1].y);
    }
    EXPECT_NEAR(vis.GetLength(), 50 * M_PI, 0.5);
}

TEST(VectorizingImagingSystem, TransformsApplyToRecordedPoints)
{
    VectorizingImagingSystem vis;
    vis.Translate(5.0f, 0.0f);
    vis.MoveTo(1.0f, 1.0f);
    ExpectPoint(vis.GetPoints(), 0, 6, 1, 0);

    vis.SaveState();
    vis.Scale(2.0f, 2.0f);
    // x becomes 1 * 2 + 5 = 7 and y becomes 1 * 2 = 2; translating first would have given (12, 2).
    vis.LineTo(1.0f, 1.0f); // scaled first, then translated
    ExpectPoint(vis.GetPoints(), 1, 7, 2, 1);
    vis.RestoreState();
    const AffineTransform t = vis.GetCTM();
    EXPECT_EQ(t.a, 1);
    EXPECT_EQ(t.tx, 5);

    vis.RestoreState(); // nothing saved: the transform stays
    EXPECT_EQ(vis.GetCTM().tx, 5);

    // The drawing bracket also saves and restores the transform, so the rotation ends with it.
    // Unlike QuartzIS it adds no half-unit offset: (1, 0) turns to (0, 1) and lands at exactly (5,
    // 1).
    vis.BeginDrawing();
    vis.Rotate(90.0f);
    vis.LineTo(1.0f, 0.0f);
    ExpectPoint(vis.GetPoints(), 2, 5, 1, 1);
    vis.EndDrawing();
    EXPECT_EQ(vis.GetCTM().b, 0);
}

TEST(VectorizingImagingSystem, ArcToPointRoundsRightAngleCorners)
{
    // A rounded square of side 20 and corner radius 5, both ways round.
    for (int direction : {1, -1}) {
        VectorizingImagingSystem vis;
        const float s = float(direction) * 20;
        // Starts where the last corner's arc will end, so closing adds no extra edge. Each side
        // keeps 20 - 2 * 5 = 10 straight units, and the corners together make one full circle of
        // radius 5.
        vis.MoveTo(5.0f, 0.0f);
        vis.AddArcToPoint(20.0f, 0.0f, 20.0f, s, 5.0f);
        vis.AddArcToPoint(20.0f, s, 0.0f, s, 5.0f);
        vis.AddArcToPoint(0.0f, s, 0.0f, 0.0f, 5.0f);
        vis.AddArcToPoint(0.0f, 0.0f, 20.0f, 0.0f, 5.0f);
        vis.ClosePath();
        const double area = 400 - (4 - M_PI) * 25;
        EXPECT_NEAR(std::fabs(vis.GetArea()), area, 0.5) << direction;
        EXPECT_NEAR(vis.GetLength(), 4 * 10 + 2 * M_PI * 5, 0.1) << direction;
    }
}

TEST(VectorizingImagingSystem, ArcToPointOnOtherCorners)
{
    // A 60-degree corner: the arc runs between the two tangent points at distance r / tan 30.
    VectorizingImagingSystem vis;
    vis.MoveTo(-20.0f, 0.0f);
    const float c = float(std::cos(M_PI / 3));
    const float s = float(std::sin(M_PI / 3));
    vis.AddArcToPoint(0.0f, 0.0f, -20 * c, 20 * s, 2.0f);
    const Points& p = vis.GetPoints();
    // About 3.46, so the arc should run from (-3.46, 0) to (-1.73, 3).
    const double t = 2 / std::tan(M_PI / 6);
    ExpectPoint(p, 1, -t, 0, 1);
    const VectorizingImagingSystem::PathPoint& last = p[p.GetCount() - 1];
    EXPECT_NEAR(last.x, -t * c, 1e-3);
    EXPECT_NEAR(last.y, t * s, 1e-3);

    // Collinear or coincident points: a line to the corner.
    VectorizingImagingSystem straight;
    // Three cases without a usable corner: straight on, straight back, and a current point already
    // on the corner. Each records just the corner, even when that repeats the previous point.
    straight.MoveTo(0.0f, 0.0f);
    straight.AddArcToPoint(10.0f, 0.0f, 20.0f, 0.0f, 3.0f);
    straight.AddArcToPoint(30.0f, 0.0f, 0.0f, 0.0f, 3.0f);
    straight.AddArcToPoint(30.0f, 0.0f, 30.0f, 10.0f, 3.0f);
    ASSERT_EQ(straight.GetPoints().GetCount(), 4u);
    ExpectPoint(straight.GetPoints(), 1, 10, 0, 1);
    ExpectPoint(straight.GetPoints(), 2, 30, 0, 1);
    ExpectPoint(straight.GetPoints(), 3, 30, 0, 1);

    VectorizingImagingSystem empty;
    // With no current point there is no incoming side, so nothing is recorded.
    empty.AddArcToPoint(1.0f, 1.0f, 2.0f, 2.0f, 1.0f);
    EXPECT_EQ(empty.GetPoints().GetCount(), 0u);
}

// The current point is stored as (105, 50) but the arguments are untransformed, so it has to be
// mapped back to (5, 0) before the tangents are worked out. They touch at (15, 0) and (20, 5),
// recorded as (115, 50) and (120, 55).
TEST(VectorizingImagingSystem, ArcToPointUndoesTheTransformForTheCurrentPoint)
{
    VectorizingImagingSystem vis;
    vis.Translate(100.0f, 50.0f);
    vis.MoveTo(5.0f, 0.0f);
    vis.AddArcToPoint(20.0f, 0.0f, 20.0f, 20.0f, 5.0f);
    const Points& p = vis.GetPoints();
    ExpectPoint(p, 1, 115, 50, 1);
    ExpectPoint(p, p.GetCount() - 1, 120, 55, 1);
}

} // namespace
