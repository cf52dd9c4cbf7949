/*
 * Checks the conversion of a list of points into Bezier curves, both by interpolating spline and
 * by approximation within a set accuracy. The result is a flat list with three entries per anchor:
 * incoming handle, anchor, outgoing handle. Anchor k therefore sits at index 3 * k + 1, and the
 * unused outer handles at both ends coincide with their anchors. The last test calls the static
 * and helper methods directly with small numbers.
 */
#include "engine/geometry/QLBezierCurveUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TDynamicArray<CoordPoint> Points(std::initializer_list<CoordPoint> list)
{
    TDynamicArray<CoordPoint> points;
    for (const CoordPoint& p : list)
        points.Append(p);
    return points;
}

// Copies the result into a std::vector, which gtest can compare as a whole.
std::vector<CoordPoint> Vector(const TDynamicArray<CoordPoint>& a)
{
    return std::vector<CoordPoint>(a.begin(), a.end());
}

void ExpectNear(const CoordPoint& a, const CoordPoint& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.v, b.v, tolerance);
    EXPECT_NEAR(a.h, b.h, tolerance);
}

TEST(QLBezierCurveUtils, InterpolatingSmallInputs)
{
    EXPECT_EQ(QLBezierCurveUtils().bezierCurvePoints().GetCount(), 0u);

    const std::vector<CoordPoint> one
        = Vector(QLBezierCurveUtils(Points({{2, 3}})).bezierCurvePoints());
    // A lone point fills all three entries of its anchor.
    EXPECT_EQ(one, std::vector<CoordPoint>(3, CoordPoint(2, 3)));

    // Two points use the spline even when approximation is asked for.
    QLBezierCurveUtils two(Points({{0, 0}, {3, 6}}));
    two.setApproximate(true);
    two.setApproximateAccuracy(100);
    const std::vector<CoordPoint> r = Vector(two.bezierCurvePoints());
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], CoordPoint(0, 0));
    EXPECT_EQ(r[1], CoordPoint(0, 0));
    // On a straight piece the handles lie at one and two thirds of the way: (3, 6) / 3 = (1, 2),
    // then (2, 4).
    ExpectNear(r[2], CoordPoint(1, 2));
    ExpectNear(r[3], CoordPoint(2, 4));
    EXPECT_EQ(r[4], CoordPoint(3, 6));
    EXPECT_EQ(r[5], CoordPoint(3, 6));
}

TEST(QLBezierCurveUtils, InterpolatingSplineIsSmooth)
{
    const QLBezierCurveUtils utils(Points({{0, 0}, {-10, 10}, {0, 20}, {-10, 30}, {0, 40}}));
    const std::vector<CoordPoint> r = Vector(utils.bezierCurvePoints());
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r[0], r[1]);
    EXPECT_EQ(r[13], r[14]);
    // Anchors are the input points; at every inner anchor the handles are mirror images.
    for (int k = 1; k <= 3; ++k) {
        const CoordPoint anchor = r[3 * k + 1];
        EXPECT_EQ(anchor, utils.polygonPoints()[k]);
        // Handles mirrored about the anchor add up to twice the anchor, which is what keeps the
        // tangent continuous there.
        ExpectNear(r[3 * k] + r[3 * k + 2], anchor + anchor);
    }
    // The symmetric input gives a symmetric curve about its middle point.
    ExpectNear(CoordPoint(r[2].v, r[2].h), CoordPoint(r[12].v, 40 - r[12].h));
}

TEST(QLBezierCurveUtils, StraightRunFitsOneSegment)
{
    TDynamicArray<CoordPoint> points;
    for (int i = 0; i <= 10; ++i)
        points.Append(CoordPoint(float(2 * i), float(3 * i)));
    QLBezierCurveUtils utils(points);
    utils.setApproximate(true);
    utils.setApproximateAccuracy(100);
    const std::vector<CoordPoint> r = Vector(utils.bezierCurvePoints());
    // Six entries are two anchors, so the eleven collinear points collapse into a single segment.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], CoordPoint(0, 0));
    EXPECT_EQ(r[1], CoordPoint(0, 0));
    ExpectNear(r[2], CoordPoint(20.0f / 3, 10), 1e-3f);
    ExpectNear(r[3], CoordPoint(40.0f / 3, 20), 1e-3f);
    EXPECT_EQ(r[4], CoordPoint(20, 30));
    EXPECT_EQ(r[5], CoordPoint(20, 30));
}

TEST(QLBezierCurveUtils, LShapedStrokeSplitsAtTheCorner)
{
    TDynamicArray<CoordPoint> points;
    for (int i = 0; i <= 10; ++i)
        points.Append(CoordPoint(0, float(10 * i)));
    for (int i = 1; i <= 10; ++i)
        points.Append(CoordPoint(float(10 * i), 100));
    QLBezierCurveUtils utils(points);
    utils.setApproximate(true);
    utils.setApproximateAccuracy(4);
    const std::vector<CoordPoint> r = Vector(utils.bezierCurvePoints());
    ASSERT_EQ(r.size() % 3, 0u);
    // Zero can stand for "not found" because anchors start at index 1.
    size_t corner = 0;
    for (size_t k = 1; k + 1 < r.size(); k += 3) {
        if (r[k] == CoordPoint(0, 100))
            corner = k;
    }
    ASSERT_NE(corner, 0u);
    // The tangent at the corner runs from the point after it to the point before it.
    const CoordPoint incoming = r[corner - 1] - r[corner];
    const CoordPoint outgoing = r[corner + 1] - r[corner];
    // The neighbours of the corner are (0, 90) and (10, 100), so the tangent is along (-10, -10).
    // Both components are equal, negative for the incoming handle and positive for the outgoing
    // one, and the two sides join smoothly instead of forming a sharp corner.
    EXPECT_NEAR(incoming.v, incoming.h, 1e-3);
    EXPECT_LT(incoming.v, 0);
    EXPECT_NEAR(outgoing.v, outgoing.h, 1e-3);
    EXPECT_GT(outgoing.v, 0);
}

TEST(QLBezierCurveUtils, AccuracyZeroEndsInTwoPointSegments)
{
    QLBezierCurveUtils utils(Points({{0, 0}, {0, 10}, {5, 20}}));
    utils.setApproximate(true);
    utils.setApproximateAccuracy(0);
    const std::vector<CoordPoint> r = Vector(utils.bezierCurvePoints());
    // Nine entries are three anchors: with no error allowed, every input point ends up as an
    // anchor.
    ASSERT_EQ(r.size(), 9u);
    // The handles reach the full segment length along the tangents.
    EXPECT_EQ(r[2], CoordPoint(0, 10));
    EXPECT_EQ(r[4], CoordPoint(0, 10));
    // The tangent at the middle point runs from the point after it to the point before it, scaled
    // to unit length.
    const CoordPoint centre
        = QLBezierCurveUtils::normalizedPointOfPoint(CoordPoint(0, 0) - CoordPoint(5, 20));
    ExpectNear(r[3], CoordPoint(0, 10) + CoordPoint(centre.v * 10, centre.h * 10));
}

TEST(QLBezierCurveUtils, CoincidentPointsStillEnd)
{
    // All distances are zero here, a case where splitting might never finish or lengths might be
    // divided by zero. Only termination, whole triples and at least two anchors are required.
    QLBezierCurveUtils utils(Points({{1, 1}, {1, 1}, {1, 1}, {1, 1}}));
    utils.setApproximate(true);
    utils.setApproximateAccuracy(100);
    const TDynamicArray<CoordPoint> r = utils.bezierCurvePoints();
    EXPECT_EQ(r.GetCount() % 3, 0u);
    EXPECT_GE(r.GetCount(), 6u);
}

TEST(QLBezierCurveUtils, Helpers)
{
    const CoordPoint line[2] = {{0, 0}, {4, 8}};
    EXPECT_EQ(QLBezierCurveUtils::pointOnCurve(line, 0.25, 1), CoordPoint(1, 2));
    // A parameter outside 0 to 1 yields the zero point, and so does the degree 4 further down.
    EXPECT_EQ(QLBezierCurveUtils::pointOnCurve(line, 1.5, 1), CoordPoint(0, 0));
    const CoordPoint cubic[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so v = 3/8 + 1/8 = 0.5 and h = 3/8 + 3/8 =
    // 0.75.
    ExpectNear(QLBezierCurveUtils::pointOnCurve(cubic, 0.5, 3), CoordPoint(0.5f, 0.75f));
    EXPECT_EQ(QLBezierCurveUtils::pointOnCurve(cubic, 0.5, 4), CoordPoint(0, 0));
    EXPECT_EQ(QLBezierCurveUtils::normalizedPointOfPoint(CoordPoint(3, 4)), CoordPoint(0.6f, 0.8f));
    // A zero vector has no direction and is returned as zero, without a division by its length.
    EXPECT_EQ(QLBezierCurveUtils::normalizedPointOfPoint(CoordPoint(0, 0)), CoordPoint(0, 0));

    const QLBezierCurveUtils utils(Points({{0, 0}, {0, 1}, {0, 4}}));
    // Distances of 1 and 3 add up to 4, so the running lengths 0, 1 and 4 are normalized to 0,
    // 0.25 and 1.
    const TDynamicArray<double> u = utils.chordLengthsBetweenPointsWithIndex(0, 2);
    ASSERT_EQ(u.GetCount(), 3u);
    EXPECT_EQ(u[0], 0);
    EXPECT_EQ(u[1], 0.25);
    EXPECT_EQ(u[2], 1);

    // A Newton step moves a parameter towards the nearest point of the curve.
    const QLBezierCurveUtils::Curve straight {
        CoordPoint(0, 0), CoordPoint(0, 1), CoordPoint(0, 2), CoordPoint(0, 3)};
    // This curve is simply h = 3t, so one step from 0.4 hits the root: 0.4 + (1.5 - 1.2) * 3 / 9 =
    // 0.5.
    EXPECT_NEAR(QLBezierCurveUtils::findRootOfPoint(CoordPoint(0, 1.5f), straight, 0.4), 0.5, 1e-6);

    uint64_t split = 0;
    const QLBezierCurveUtils few(Points({{0, 0}, {0, 1}}));
    const TDynamicArray<double> uu = few.chordLengthsBetweenPointsWithIndex(0, 1);
    // With no points between the ends there is nothing to measure: the error is 0, and split is
    // still set, to 1.
    EXPECT_EQ(few.maxAccuracyOfCurve(straight, 0, 1, uu, split), 0);
    EXPECT_EQ(split, 1u);
}

} // namespace
