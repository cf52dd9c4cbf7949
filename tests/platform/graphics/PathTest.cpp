// Paths: arcs in user space, the empty-path rules and even-odd containment.
#include <gtest/gtest.h>

#include "platform/graphics/Path.h"

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

GPoint EndOf(const Path& path)
{
    return path.GetCurrentPoint();
}

// The point halfway along the arc's Béziers, sampled at t = 0.5 of the middle segment.
GPoint CurvePoint(const GPoint& p0, const PathElement& e, double t)
{
    const double u = 1 - t;
    const GPoint* p = e.points;
    return {u * u * u * p0.x + 3 * u * u * t * p[0].x + 3 * u * t * t * p[1].x + t * t * t * p[2].x,
        u * u * u * p0.y + 3 * u * u * t * p[0].y + 3 * u * t * t * p[1].y + t * t * t * p[2].y};
}

} // namespace

TEST(Path, QuarterArcCounterClockwiseEndsOnTheYAxis)
{
    Path path;
    path.AddArc(0, 0, 10, 0, kPi / 2, false);
    ASSERT_EQ(path.ElementCount(), 2u);
    EXPECT_EQ(path.Elements()[0].type, PathElementType::MoveToPoint);
    EXPECT_NEAR(path.Elements()[0].points[0].x, 10, 1e-12);
    EXPECT_NEAR(path.Elements()[0].points[0].y, 0, 1e-12);
    EXPECT_NEAR(EndOf(path).x, 0, 1e-12);
    EXPECT_NEAR(EndOf(path).y, 10, 1e-12);
    // The middle of the arc is at 45 degrees, on the circle.
    const GPoint mid = CurvePoint({10, 0}, path.Elements()[1], 0.5);
    EXPECT_NEAR(mid.x, 10 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(mid.y, 10 / std::sqrt(2.0), 1e-3);
}

TEST(Path, ClockwiseFlagTakesTheLongWayRound)
{
    Path path;
    path.AddArc(0, 0, 10, 0, kPi / 2, true);
    // Three quarters: through (0, -10) and (-10, 0) to (0, 10).
    ASSERT_EQ(path.ElementCount(), 4u);
    EXPECT_NEAR(path.Elements()[1].points[2].x, 0, 1e-12);
    EXPECT_NEAR(path.Elements()[1].points[2].y, -10, 1e-12);
    EXPECT_NEAR(path.Elements()[2].points[2].x, -10, 1e-12);
    EXPECT_NEAR(EndOf(path).y, 10, 1e-12);
    const GRect box = path.GetBoundingBox();
    EXPECT_LT(box.MinY(), -10 + 1e-9);
}

TEST(Path, ArcSweeps)
{
    struct Case {
        double start, end;
        bool clockwise;
        std::size_t curves;
    };
    const Case cases[] = {
        {0, 2 * kPi, false, 4}, // a full turn
        {0, 6.2831855, false, 4}, // a float full turn, slightly more
        {0, 2 * kPi, true, 4}, // clockwise full turn
        {1, 1, false, 0}, // nothing but the start point
        {kPi / 2, 0, false, 3}, // counter-clockwise, the long way
        {0, -kPi / 2, true, 1}, // clockwise quarter
        {0, 5 * kPi, false, 4}, // more than a turn is one turn
    };
    for (const Case& c : cases) {
        Path path;
        path.AddArc(0, 0, 1, c.start, c.end, c.clockwise);
        EXPECT_EQ(path.ElementCount(), 1 + c.curves)
            << c.start << " " << c.end << " " << c.clockwise;
    }
}

TEST(Path, ArcJoinsTheCurrentPointWithALine)
{
    Path path;
    path.MoveToPoint(-5, 0);
    path.AddArc(0, 0, 10, 0, kPi / 2, false);
    ASSERT_GE(path.ElementCount(), 3u);
    EXPECT_EQ(path.Elements()[1].type, PathElementType::AddLineToPoint);
    EXPECT_NEAR(path.Elements()[1].points[0].x, 10, 1e-12);
}

TEST(Path, ArcThroughATransformStretchesAboutItsCentre)
{
    // An ellipse of radii 20 and 10 drawn as a circle of radius 10 stretched along x.
    const double cx = 3, cy = 4, sx = 2;
    const AffineTransform stretch {sx, 0, 0, 1, (1 - sx) * cx, 0};
    Path path;
    path.AddArc(cx, cy, 10, 0, kPi, false, &stretch);
    EXPECT_NEAR(path.Elements()[0].points[0].x, cx + 20, 1e-12);
    EXPECT_NEAR(path.Elements()[1].points[2].x, cx, 1e-12);
    EXPECT_NEAR(path.Elements()[1].points[2].y, cy + 10, 1e-12);
    EXPECT_NEAR(EndOf(path).x, cx - 20, 1e-12);
}

TEST(Path, TangentArcMeetsBothLines)
{
    // A corner at (10, 0) turning up to (10, 10): radius 2 gives tangent points (8, 0) and
    // (10, 2) about the centre (8, 2).
    Path path;
    path.MoveToPoint(0, 0);
    path.AddArcToPoint(10, 0, 10, 10, 2);
    ASSERT_EQ(path.ElementCount(), 3u);
    EXPECT_EQ(path.Elements()[1].type, PathElementType::AddLineToPoint);
    EXPECT_NEAR(path.Elements()[1].points[0].x, 8, 1e-12);
    EXPECT_NEAR(path.Elements()[1].points[0].y, 0, 1e-12);
    EXPECT_NEAR(EndOf(path).x, 10, 1e-12);
    EXPECT_NEAR(EndOf(path).y, 2, 1e-12);
    const GPoint mid = CurvePoint({8, 0}, path.Elements()[2], 0.5);
    EXPECT_NEAR(std::hypot(mid.x - 8, mid.y - 2), 2, 1e-3);

    // Points in line, or no current point.
    Path straight;
    straight.MoveToPoint(0, 0);
    straight.AddArcToPoint(5, 0, 10, 0, 2);
    ASSERT_EQ(straight.ElementCount(), 2u);
    EXPECT_EQ(straight.Elements()[1].type, PathElementType::AddLineToPoint);
    EXPECT_EQ(straight.GetCurrentPoint(), (GPoint {5, 0}));
    Path none;
    none.AddArcToPoint(5, 0, 10, 10, 2);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(Path, SegmentsNeedACurrentPointAndRestartAfterClose)
{
    Path path;
    path.AddLineToPoint(1, 1);
    path.CloseSubpath();
    EXPECT_TRUE(path.IsEmpty());

    path.MoveToPoint(0, 0);
    path.AddLineToPoint(4, 0);
    path.AddLineToPoint(4, 4);
    path.CloseSubpath();
    path.CloseSubpath(); // once is enough
    path.AddLineToPoint(-4, 0);
    const auto& e = path.Elements();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[3].type, PathElementType::CloseSubpath);
    EXPECT_EQ(e[4].type, PathElementType::MoveToPoint);
    EXPECT_EQ(e[4].points[0], (GPoint {0, 0}));
    EXPECT_EQ(e[5].type, PathElementType::AddLineToPoint);
}

TEST(Path, DropsPointsThatAreNotFinite)
{
    Path path;
    path.MoveToPoint(std::nan(""), 0);
    EXPECT_TRUE(path.IsEmpty());
    path.MoveToPoint(0, 0);
    path.AddLineToPoint(INFINITY, 1);
    EXPECT_EQ(path.ElementCount(), 1u);
    EXPECT_EQ(path.GetBoundingBox(), (GRect {0, 0, 0, 0}));
}

TEST(Path, BoundingBoxIncludesControlPoints)
{
    Path path;
    path.MoveToPoint(0, 0);
    path.AddCurveToPoint(0, 30, 10, 30, 10, 0);
    EXPECT_EQ(path.GetBoundingBox(), (GRect {0, 0, 10, 30}));
    EXPECT_EQ(Path().GetBoundingBox(), (GRect {}));
}

TEST(Path, EvenOddContainmentOfNestedSquares)
{
    Path ring;
    ring.AddRect({0, 0, 100, 100});
    ring.AddRect({25, 25, 50, 50});
    EXPECT_TRUE(ring.ContainsPoint({10, 10}, true));
    EXPECT_FALSE(ring.ContainsPoint({50, 50}, true));
    EXPECT_TRUE(ring.ContainsPoint({50, 50}, false)); // both squares wind the same way
    EXPECT_FALSE(ring.ContainsPoint({150, 50}, true));
    EXPECT_FALSE(Path().ContainsPoint({0, 0}, true));

    // Editing the path after a query answers for the new path.
    ring.AddRect({40, 40, 20, 20});
    EXPECT_TRUE(ring.ContainsPoint({50, 50}, true));
}

TEST(Path, CircleContainmentNearTheEdge)
{
    Path circle;
    circle.AddArc(0, 0, 10, 0, 6.2831855, false);
    circle.CloseSubpath();
    EXPECT_TRUE(circle.ContainsPoint({5, 0}, true));
    EXPECT_TRUE(circle.ContainsPoint({9.995, 0}, true));
    EXPECT_FALSE(circle.ContainsPoint({10.005, 0}, true));
    EXPECT_FALSE(circle.ContainsPoint({10.5, 0}, true));
    EXPECT_TRUE(circle.ContainsPoint({0, -9.99}, true));
}

TEST(Path, ElementsSurviveARoundTripThroughQt)
{
    Path path;
    path.AddRect({1, 2, 3, 4});
    path.MoveToPoint(0, 0);
    path.AddCurveToPoint(1, 1, 2, 1, 3, 0);
    Path back;
    back.AddQPainterPath(path.ToQPainterPath());
    EXPECT_EQ(back, path);
}
