/*
 * Checks the crossings of lines, ellipses and cubic Bezier curves, the splitting of a cubic, and
 * the building of an ellipse from cubics. The crossing functions return a count and fill arrays
 * supplied by the caller, so the tests look at the count before they read the entries. Reported
 * curve parameters are put back into the cubic's formula, which ties each parameter to its
 * reported point. Points are (v, h) with v growing down the page.
 */
#include "engine/geometry/CurveIntersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Sums the four weighted control points directly instead of splitting the curve, so it is a
// separate check on the subdividing code under test.
DPoint Evaluate(const DPoint c[4], double t)
{
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return DPoint {b0 * c[0].v + b1 * c[1].v + b2 * c[2].v + b3 * c[3].v,
        b0 * c[0].h + b1 * c[1].h + b2 * c[2].h + b3 * c[3].h};
}

TEST(IntersectLineWithEllipse, Cases)
{
    // The ellipse is centred on the origin, and the radii are given as (v, h) like the points. A
    // radius of 0 gives no crossings, even where the line runs through the centre.
    struct Case {
        CoordPoint radii;
        CoordPoint line[2];
        std::vector<CoordPoint> points;
    } cases[] = {
        // Along the horizontal axis of a circle of radius 10: +h first.
        {{10, 10}, {{0, -20}, {0, 20}}, {{0, 10}, {0, -10}}},
        {{5, 10}, {{-20, 0}, {20, 0}}, {{5, 0}, {-5, 0}}},
        // Tangent: the discriminant is exactly 0.
        {{10, 10}, {{-10, -5}, {-10, 5}}, {{-10, 0}}},
        {{10, 10}, {{-11, -5}, {-11, 5}}, {}},
        // Coincident points and zero radii give nothing.
        {{10, 10}, {{1, 1}, {1, 1}}, {}},
        {{0, 10}, {{0, -20}, {0, 20}}, {}},
        {{10, 0}, {{-20, 0}, {20, 0}}, {}},
    };
    for (const Case& c : cases) {
        CoordPoint out[2] = {{-99, -99}, {-99, -99}};
        const int n = IntersectLineWithEllipse(c.radii, c.line, out);
        // This has to stop the test on a mismatch, because the loop below uses n as an index into
        // the expected points.
        ASSERT_EQ(n, int(c.points.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(out[i].v, c.points[i].v);
            EXPECT_FLOAT_EQ(out[i].h, c.points[i].h);
        }
    }
}

TEST(IntersectBezierWithLine, DegreesOfTheEquation)
{
    // Three entries are enough: putting a cubic into the equation of a line leaves an equation of
    // degree three at most.
    DPoint points[3];
    float t[3];
    // The straight cubic along h: linear against the line, nothing against its own line.
    const DPoint straight[4] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    const DPoint across[2] = {{-1, 1.5}, {1, 1.5}};
    ASSERT_EQ(IntersectBezierWithLine(straight, across, points, t), 1);
    EXPECT_FLOAT_EQ(t[0], 0.5f);
    EXPECT_DOUBLE_EQ(points[0].h, 1.5);
    // On its own line the whole equation vanishes, so every parameter would solve it. The answer
    // is 0 crossings, not an arbitrary point.
    const DPoint itself[2] = {{0, 0}, {0, 3}};
    EXPECT_EQ(IntersectBezierWithLine(straight, itself, points, t), 0);

    // A parabola (the cubic coefficient vanishes) against the line v = 0.5.
    const DPoint parabola[4] = {{0, 0}, {2.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3}, {0, 1}};
    const DPoint level[2] = {{0.5, -5}, {0.5, 5}};
    ASSERT_EQ(IntersectBezierWithLine(parabola, level, points, t), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(points[i].v, 0.5, 1e-9);
    // The roots of t * t - t + 0.25 = 0 add up to 1, which holds however rounding moves the two
    // apart.
    EXPECT_NEAR(t[0] + t[1], 1, 1e-6);

    // Three crossings of an S-curve with the horizontal axis.
    const DPoint s[4] = {{2, 0}, {-10, 3}, {10, 6}, {-2, 9}};
    const DPoint axis[2] = {{0, -1}, {0, 10}};
    ASSERT_EQ(IntersectBezierWithLine(s, axis, points, t), 3);
    for (int i = 0; i < 3; ++i) {
        // The loop does not depend on the order of the crossings; it asks that each lies on the
        // axis and matches its own parameter.
        EXPECT_NEAR(points[i].v, 0, 1e-6);
        const DPoint on = Evaluate(s, t[i]);
        EXPECT_NEAR(on.h, points[i].h, 1e-4);
    }
}

TEST(IntersectBeziers, CrossingCurves)
{
    // An arch and a dipping curve cross twice.
    const DPoint a[4] = {{0, 0}, {-10, 3}, {-10, 7}, {0, 10}};
    const DPoint b[4] = {{-8, 0}, {2, 3}, {2, 7}, {-8, 10}};
    // Two different cubics can cross in at most nine separate points, which gives the arrays their
    // size.
    DPoint points[9];
    float tA[9], tB[9];
    const int n = IntersectBeziers(a, b, points, tA, tB, 9);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i) {
        const DPoint onA = Evaluate(a, tA[i]), onB = Evaluate(b, tB[i]);
        EXPECT_NEAR(onA.v, points[i].v, 1e-3);
        EXPECT_NEAR(onA.h, points[i].h, 1e-3);
        // The tolerance for the second curve is wider: the parameter found on b may lead to a
        // place slightly off the reported point, while a must match closely.
        EXPECT_NEAR(onB.v, points[i].v, 0.05);
        EXPECT_NEAR(onB.h, points[i].h, 0.05);
        // Both curves have the same h at equal t. Their v values are -30t(1 - t) and -8 + 30t(1 -
        // t), which are equal where both are -4.
        EXPECT_NEAR(points[i].v, -4, 1e-3);
    }
}

TEST(IntersectBeziers, SeparatedBoxesAndTouchingBoxes)
{
    DPoint points[9];
    float tA[9], tB[9];
    const DPoint a[4] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    // The gap is 0.01 in h, between the end of the first curve at 3 and the start of this one at
    // 3.01.
    const DPoint apart[4] = {{0, 3.01}, {-1, 4}, {1, 5}, {0, 6}};
    EXPECT_EQ(IntersectBeziers(a, apart, points, tA, tB, 9), 0);
    // Boxes that only touch are still subdivided: the curves meet at the shared end.
    const DPoint touching[4] = {{0, 3}, {-1, 4}, {1, 5}, {0, 6}};
    EXPECT_EQ(IntersectBeziers(a, touching, points, tA, tB, 9), 1);
    EXPECT_NEAR(points[0].h, 3, 1e-6);
}

TEST(IntersectBeziers, IdenticalCurvesStopWhenTheArraysAreFull)
{
    // Overlapping curves yield a cut point per leaf; no more than the room given is written.
    const DPoint s[4] = {{0, 0}, {-30, 10}, {30, 20}, {0, 30}};
    // Three spare entries beyond the limit of 9 hold -1, so a write past the limit shows up as a
    // changed marker.
    std::vector<DPoint> points(12, DPoint {-1, -1});
    std::vector<float> tA(12, -1), tB(12, -1);
    EXPECT_EQ(IntersectBeziers(s, s, points.data(), tA.data(), tB.data(), 9), 9);
    for (int i = 9; i < 12; ++i) {
        EXPECT_EQ(points[i].v, -1);
        EXPECT_EQ(tA[i], -1);
        EXPECT_EQ(tB[i], -1);
    }
    // A limit of 0 must return at once with nothing found, although the curves overlap completely.
    EXPECT_EQ(IntersectBeziers(s, s, points.data(), tA.data(), tB.data(), 0), 0);
}

TEST(IntersectBeziers, NonFiniteCurvesGiveNothing)
{
    DPoint points[9];
    float tA[9], tB[9];
    // One infinite coordinate in the last control point is enough to rule the curve out; the call
    // must still return, with a count of 0.
    const DPoint a[4] = {{0, 0}, {0, 1}, {0, 2}, {0, INFINITY}};
    const DPoint b[4] = {{-1, 1}, {0, 1}, {0, 1}, {1, 1}};
    EXPECT_EQ(IntersectBeziers(a, b, points, tA, tB, 9), 0);
}

TEST(SplitBezier, DeCasteljau)
{
    const DPoint curve[4] = {{0, 0}, {0, 4}, {4, 8}, {8, 8}};
    DPoint first[4], second[4];
    SplitBezierAt(curve, 0.25f, first, second);
    const DPoint at = Evaluate(curve, 0.25);
    EXPECT_DOUBLE_EQ(first[3].v, at.v);
    EXPECT_DOUBLE_EQ(first[3].h, at.h);
    EXPECT_DOUBLE_EQ(second[0].v, at.v);
    // The inner points are steps along the sides of the control polygon: a quarter of the way from
    // h 0 to 4 is 1, and a quarter of the way from v 4 to 8 is 5.
    EXPECT_DOUBLE_EQ(first[1].h, 1);
    EXPECT_DOUBLE_EQ(second[2].v, 5);
    EXPECT_DOUBLE_EQ(second[3].v, 8);

    const CoordPoint fc[4] = {{0, 0}, {0, 4}, {4, 8}, {8, 8}};
    CoordPoint f[4], s[4];
    SplitBezierAtMidpoint(fc, f, s);
    EXPECT_EQ(f[0], fc[0]);
    EXPECT_EQ(f[1], CoordPoint(0, 2));
    EXPECT_EQ(f[2], CoordPoint(1, 4));
    // Repeated halving gives (0, 2), (2, 6), (6, 8), then (1, 4), (4, 7), then (2.5, 5.5). These
    // values are exact in binary, so plain equality is right here.
    EXPECT_EQ(f[3], CoordPoint(2.5f, 5.5f));
    EXPECT_EQ(s[0], f[3]);
    EXPECT_EQ(s[1], CoordPoint(4, 7));
    EXPECT_EQ(s[2], CoordPoint(6, 8));
    EXPECT_EQ(s[3], fc[3]);
}

TEST(EllipseToBezierPoints, FourSegmentsCounterClockwise)
{
    // Four cubics that share their end points need 4 * 3 + 1 points, with the first one repeated
    // at the end to close the outline.
    CoordPoint p[13];
    EllipseToBezierPoints(CoordPoint(10, 20), CoordPoint(5, 8), 0, p);
    EXPECT_EQ(p[0], CoordPoint(10, 28));
    EXPECT_EQ(p[3], CoordPoint(5, 20));
    EXPECT_EQ(p[6], CoordPoint(10, 12));
    EXPECT_EQ(p[9], CoordPoint(15, 20));
    EXPECT_EQ(p[12], p[0]);
    // The first handle leaves the right end straight upwards by 0.5523 of the vertical radius, the
    // usual factor for a quarter ellipse drawn as one cubic.
    EXPECT_FLOAT_EQ(p[1].v, 10 - 0.552284749831f * 5);
    EXPECT_FLOAT_EQ(p[2].h, 20 + 0.5522848f * 8);
    // Each anchor's handles are symmetric about it.
    for (int k : {3, 6, 9}) {
        EXPECT_FLOAT_EQ(p[k - 1].v + p[k + 1].v, 2 * p[k].v) << k;
        EXPECT_FLOAT_EQ(p[k - 1].h + p[k + 1].h, 2 * p[k].h) << k;
    }
    // The closing anchor is stored twice, so its two handles are at opposite ends of the array.
    EXPECT_FLOAT_EQ(p[11].v + p[1].v, 2 * p[0].v);

    EllipseToBezierPoints(CoordPoint(0, 0), CoordPoint(5, 8), 90, p);
    // Turned a quarter counter-clockwise: the right end goes to the top.
    EXPECT_EQ(p[0], CoordPoint(-8, 0));
    // The top goes to the left end. Both results are compared exactly, so a quarter turn may not
    // leave a rounding trace.
    EXPECT_EQ(p[3], CoordPoint(0, -5));
}

} // namespace
