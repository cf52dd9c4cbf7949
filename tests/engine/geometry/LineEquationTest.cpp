/*
 * Checks line geometry on points given v first, then h: slopes, sides, crossings, perpendicular
 * feet, reflection and segment offsets. A LineEquation is built from two points and then asked
 * about others, whereas the free helpers take all their points at each call. Most queries treat
 * the line as endless, while SegmentsCross minds the ends. Vertical and zero-length lines recur in
 * the cases because their slope is infinite.
 */
#include "engine/geometry/LineEquation.h"

#include "engine/shapes/DBPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LineEquation, SlopeAndIntercept)
{
    // The equation is v = slope * h + intercept: (1, 0) to (3, 2) has slope 2/2 = 1 and intercept
    // 1. A line with constant h has an infinite slope, signed by its direction, and keeps that h
    // as its intercept. Two equal points count as such a line, hence 7 for (3, 7).
    struct Case {
        CoordPoint a, b;
        double slope, intercept;
    } cases[] = {
        // v first: (0, 0) to (10, 0) keeps h at 0, a vertical line.
        {{0, 0}, {10, 0}, kInf, 0},
        {{10, 0}, {0, 0}, -kInf, 0},
        {{3, 7}, {3, 7}, kInf, 7},
        {{1, 0}, {3, 2}, 1, 1},
        {{0, 0}, {0, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        const LineEquation line(c.a, c.b);
        EXPECT_EQ(line.slope, c.slope);
        EXPECT_EQ(line.intercept, c.intercept);
    }
    EXPECT_FALSE(LineEquation(CoordPoint(3, 7), CoordPoint(3, 7)).HasLength());
    LineEquation cleared(CoordPoint(1, 2), CoordPoint(3, 4));
    cleared.Clear();
    EXPECT_FALSE(cleared.HasLength());
    EXPECT_EQ(cleared.p2.h, 0);
}

TEST(LineEquation, SideOfPoint)
{
    // The result is 1 towards larger v, or larger h for a vertical line, -1 on the other side and
    // 0 on the line, even past its end points as with (0, 99).
    const LineEquation horizontal(CoordPoint(0, 0), CoordPoint(0, 10));
    EXPECT_EQ(horizontal.SideOfPoint(CoordPoint(5, 5)), 1);
    EXPECT_EQ(horizontal.SideOfPoint(CoordPoint(-5, 5)), -1);
    EXPECT_EQ(horizontal.SideOfPoint(CoordPoint(0, 99)), 0);
    const LineEquation vertical(CoordPoint(0, 4), CoordPoint(10, 4));
    EXPECT_EQ(vertical.SideOfPoint(CoordPoint(5, 5)), 1);
    EXPECT_EQ(vertical.SideOfPoint(CoordPoint(5, 3)), -1);
    EXPECT_EQ(vertical.SideOfPoint(CoordPoint(-7, 4)), 0);
}

TEST(LineEquation, IntersectAndCross)
{
    const LineEquation d1(CoordPoint(0, 0), CoordPoint(10, 10));
    const LineEquation d2(CoordPoint(0, 10), CoordPoint(10, 0));
    const CoordPoint x = LineEquation::Intersect(d1, d2);
    EXPECT_FLOAT_EQ(x.v, 5);
    EXPECT_FLOAT_EQ(x.h, 5);
    EXPECT_TRUE(LineEquation::SegmentsCross(d1, d2));

    // Axis-parallel segments never cross: one range on each is empty.
    const LineEquation horizontal(CoordPoint(5, 0), CoordPoint(5, 10));
    const LineEquation vertical(CoordPoint(0, 5), CoordPoint(10, 5));
    const CoordPoint hv = LineEquation::Intersect(horizontal, vertical);
    EXPECT_EQ(hv.v, 5);
    EXPECT_EQ(hv.h, 5);
    EXPECT_FALSE(LineEquation::SegmentsCross(horizontal, vertical));

    // A crossing at an end point does not count.
    const LineEquation half(CoordPoint(0, 10), CoordPoint(5, 5));
    EXPECT_FALSE(LineEquation::SegmentsCross(d1, half));
    // Nor does the extension of a segment.
    const LineEquation shortD2(CoordPoint(0, 10), CoordPoint(4, 6));
    EXPECT_FALSE(LineEquation::SegmentsCross(d1, shortD2));

    // Two vertical lines have no single crossing, which Intersect reports as infinite coordinates.
    const CoordPoint both
        = LineEquation::Intersect(vertical, LineEquation(CoordPoint(0, 1), CoordPoint(1, 1)));
    EXPECT_TRUE(std::isinf(both.v) && std::isinf(both.h));
    EXPECT_FALSE(
        LineEquation::SegmentsCross(vertical, LineEquation(CoordPoint(0, 1), CoordPoint(1, 1))));
}

TEST(LineEquation, PerpendicularFootAndDistance)
{
    const LineEquation line(CoordPoint(0, 0), CoordPoint(10, 10));
    const CoordPoint foot = line.PerpendicularFoot(CoordPoint(0, 10));
    EXPECT_FLOAT_EQ(foot.v, 5);
    EXPECT_FLOAT_EQ(foot.h, 5);
    // Not clamped to the segment.
    const CoordPoint beyond = line.PerpendicularFoot(CoordPoint(20, 20));
    EXPECT_FLOAT_EQ(beyond.v, 20);
    EXPECT_NEAR(line.DistanceToPoint(CoordPoint(0, 10)), std::sqrt(50.0), 1e-5);
    // A zero-length line acts as the vertical through its point, so the foot keeps the v of 7 and
    // takes h = 2.
    const LineEquation dot(CoordPoint(1, 2), CoordPoint(1, 2));
    const CoordPoint dotFoot = dot.PerpendicularFoot(CoordPoint(7, 9));
    EXPECT_EQ(dotFoot.v, 7);
    EXPECT_EQ(dotFoot.h, 2);
}

TEST(LineEquation, IsParallel)
{
    // These slopes are +infinity and -infinity, which must match; a slope of -1000000 is steep but
    // finite and must not.
    const LineEquation down(CoordPoint(0, 0), CoordPoint(10, 0));
    const LineEquation up(CoordPoint(10, 5), CoordPoint(0, 5));
    EXPECT_TRUE(LineEquation::IsParallel(down, up));
    EXPECT_FALSE(
        LineEquation::IsParallel(down, LineEquation(CoordPoint(0, 0), CoordPoint(-1000000, 1))));
    EXPECT_TRUE(LineEquation::IsParallel(LineEquation(CoordPoint(0, 0), CoordPoint(1, 1)),
        LineEquation(CoordPoint(5, 0), CoordPoint(6, 1))));
    EXPECT_FALSE(LineEquation::IsParallel(LineEquation(CoordPoint(0, 0), CoordPoint(1, 1)),
        LineEquation(CoordPoint(5, 0), CoordPoint(6, 2))));
}

TEST(LineHelpers, PerpendicularFoot)
{
    struct Case {
        CoordPoint p, a, b, foot;
    } cases[] = {
        {{3, 4}, {0, 0}, {0, 10}, {0, 4}},
        {{3, 4}, {0, 1}, {10, 1}, {3, 1}},
        {{0, 10}, {0, 0}, {10, 10}, {5, 5}},
    };
    for (const Case& c : cases) {
        CoordPoint out;
        EXPECT_TRUE(PerpendicularFoot(c.p, c.a, c.b, out));
        EXPECT_FLOAT_EQ(out.v, c.foot.v);
        EXPECT_FLOAT_EQ(out.h, c.foot.h);
    }
    // The foot is (5, 5); going as far again beyond it from (0, 10) gives (10, 0).
    const CoordPoint mirrored
        = ReflectPoint(CoordPoint(0, 10), CoordPoint(0, 0), CoordPoint(10, 10));
    EXPECT_FLOAT_EQ(mirrored.v, 10);
    EXPECT_FLOAT_EQ(mirrored.h, 0);
}

TEST(LineHelpers, IntersectLines)
{
    struct Case {
        CoordPoint a1, a2, b1, b2;
        bool found;
        CoordPoint out;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        // Parallel lines: false, and out is the second point of the first line.
        {{0, 0}, {1, 1}, {0, 5}, {1, 6}, false, {1, 1}},
        {{0, 3}, {10, 3}, {0, 7}, {5, 7}, false, {10, 3}},
        {{0, 3}, {10, 3}, {1, 0}, {2, 1}, true, {4, 3}},
        {{1, 0}, {2, 1}, {0, 3}, {10, 3}, true, {4, 3}},
        // A real slope of 12345 is not taken for a vertical line.
        {{0, 2}, {10, 2}, {0, 0}, {12345, 1}, true, {24690, 2}},
        {{0, 0}, {12345, 1}, {0, 2}, {10, 2}, true, {24690, 2}},
    };
    for (const Case& c : cases) {
        // A start value that no case expects shows that out is written even when the result is
        // false.
        CoordPoint out(-1, -1);
        EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, out), c.found);
        EXPECT_FLOAT_EQ(out.v, c.out.v);
        EXPECT_FLOAT_EQ(out.h, c.out.h);
    }
}

TEST(LineHelpers, OffsetSegment)
{
    // q1 to q2 and r1 to r2 are the two edges, here 2 apart. Mode 0 moves q by the full 2 to the
    // right of travel and leaves r on the segment, mode 1 moves q to the left, and mode 2 puts
    // each edge 1 away on its own side.
    struct Case {
        CoordPoint p1, p2;
        int mode;
        CoordPoint q1, q2, r1, r2;
    } cases[] = {
        {{0, 0}, {0, 10}, 0, {2, 0}, {2, 10}, {0, 0}, {0, 10}},
        {{0, 0}, {0, 10}, 1, {-2, 0}, {-2, 10}, {0, 0}, {0, 10}},
        {{0, 0}, {0, 10}, 2, {1, 0}, {1, 10}, {-1, 0}, {-1, 10}},
        {{0, 10}, {0, 0}, 0, {-2, 10}, {-2, 0}, {0, 10}, {0, 0}},
        // Travelling down the page, the right-hand side is towards -h.
        {{0, 0}, {10, 0}, 0, {0, -2}, {10, -2}, {0, 0}, {10, 0}},
        {{10, 0}, {0, 0}, 0, {10, 2}, {0, 2}, {10, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        CoordPoint q1, q2, r1, r2;
        OffsetSegment(c.p1, c.p2, c.mode, 2, &q1, &q2, &r1, &r2);
        EXPECT_FLOAT_EQ(q1.v, c.q1.v);
        EXPECT_FLOAT_EQ(q1.h, c.q1.h);
        EXPECT_FLOAT_EQ(q2.v, c.q2.v);
        EXPECT_FLOAT_EQ(q2.h, c.q2.h);
        EXPECT_FLOAT_EQ(r1.v, c.r1.v);
        EXPECT_FLOAT_EQ(r1.h, c.r1.h);
        EXPECT_FLOAT_EQ(r2.v, c.r2.v);
        EXPECT_FLOAT_EQ(r2.h, c.r2.h);
    }
    // A sloped segment: the right-hand side of a run up and to the right.
    CoordPoint q1, q2, r1, r2;
    // The travel is (-10, 10), so the unit normal on the right is (1, 1) / sqrt(2), and an offset
    // of sqrt(2) makes it (1, 1).
    OffsetSegment(CoordPoint(0, 0), CoordPoint(-10, 10), 0, std::sqrt(2.0f), &q1, &q2, &r1, &r2);
    EXPECT_NEAR(q1.v, 1, 1e-5);
    EXPECT_NEAR(q1.h, 1, 1e-5);
    // With null passed for r1, q1 stays unwritten although its own pointer is valid; the same
    // segment with all four outputs sets its v to 2.
    CoordPoint untouched(9, 9);
    OffsetSegment(CoordPoint(0, 0), CoordPoint(0, 10), 0, 2, &untouched, &q2, nullptr, &r2);
    EXPECT_EQ(untouched.v, 9);
}

} // namespace
