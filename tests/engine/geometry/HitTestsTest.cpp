/*
 * Checks hit testing of points against lines, circles, ellipses, polygons and Bezier curves.
 * Points are written v first, then h, with v growing down the page. The near tests take a surface
 * whose scale relates pixels to drawing units, and some of them write back through their point
 * arguments. Inside tests are spread over several calls: a start, further segments or curves, then
 * a close that returns the answer. The running count and the last Bezier resolution outlive each
 * call, so the fixture resets them around each test.
 */
#include "engine/geometry/HitTests.h"

#include "engine/geometry/CSurfaceManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A surface with a fixed number of pixels per drawing unit, so that expected distances can be
// worked out by hand.
class ScaledSurface : public CSurfaceManager {
public:
    explicit ScaledSurface(float scale)
        : fScale(scale)
    {
    }
    float GetScale() override { return fScale; }

private:
    float fScale;
};

class HitTests : public ::testing::Test {
protected:
    // Reset on both sides, so that an unfinished ray count or a stored resolution cannot pass from
    // one test to the next.
    void SetUp() override { ResetHitTestState(); }
    void TearDown() override { ResetHitTestState(); }

    ScaledSurface unit {1};
};

TEST_F(HitTests, BernsteinTable)
{
    // Each row gives a table index and its four weights. The last row ends in 65534 rather than
    // 65535, a difference that the looser check below would accept.
    const uint16_t rows[4][5] = {
        {0, 65535, 0, 0, 0},
        {1, 63999, 1523, 12, 0},
        {64, 7999, 24380, 24767, 8386},
        {127, 0, 0, 0, 65534},
    };
    for (const auto& r : rows) {
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(kBernsteinTable[r[0]][j], r[j + 1]) << "row " << r[0] << " weight " << j;
    }
    // Every row within one unit of the truncated weights.
    for (int i = 0; i < 128; ++i) {
        const double t = i / 127.0, u = 1 - t;
        const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
        for (int j = 0; j < 4; ++j)
            EXPECT_LE(std::fabs(kBernsteinTable[i][j] - std::trunc(w[j] * 65535)), 1)
                << i << ", " << j;
    }
}

// The box grows past the ends as well as sideways: with tolerance 3, h = 13 is a hit for a line
// ending at h = 10 and 13.5 is not.
TEST_F(HitTests, PointNearHorizontalLineAcceptsTheWholeGrownBox)
{
    struct Case {
        CoordPoint p;
        int16_t width;
        bool hit;
    } cases[] = {
        // Half 0, so t = 2 and the tolerance is 3 pixels.
        {{3, 5}, 1, true},
        {{-3, 0}, 1, true},
        {{3.1f, 5}, 1, false},
        {{0, 13}, 1, true},
        {{0, 13.5f}, 1, false},
        // Width 6 (half 3, no offset when centred): tolerance 4.
        {{4, 5}, 6, true},
        {{4.5f, 5}, 6, false},
    };
    for (const Case& c : cases) {
        // Fresh end points for each case, because PointNearLine can shift the ones it is given.
        CoordPoint a(0, 0), b(0, 10);
        EXPECT_EQ(PointNearLine(c.p, a, b, c.width, 2, &unit), c.hit) << c.p.v << ", " << c.p.h;
    }
}

TEST_F(HitTests, PointNearLineOffsetsThePen)
{
    // shift is the move expected of both ends. Width 4 has half 2 and moves by 2 to the right of
    // the direction of travel for alignment 0, to the left for 1. The diagonal moves by the whole
    // half on each axis, (4, -4), not by 4 along its normal.
    struct Case {
        CoordPoint a, b;
        int16_t width;
        int alignment;
        CoordPoint shift;
    } cases[] = {
        {{0, 0}, {0, 10}, 4, 0, {2, 0}}, // left to right: towards +v
        {{0, 0}, {0, 10}, 4, 1, {-2, 0}},
        {{0, 10}, {0, 0}, 4, 0, {-2, 0}},
        {{0, 0}, {10, 0}, 4, 0, {0, -2}}, // downwards: towards -h
        {{0, 0}, {10, 10}, 8, 0, {4, -4}},
        {{0, 0}, {0, 10}, 3, 0, {0, 0}}, // half 1 and width below 4: never offset
        {{0, 0}, {0, 10}, 8, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        CoordPoint a = c.a, b = c.b;
        // The point is far from the segments and the result is ignored; only the shifted end
        // points matter.
        PointNearLine(CoordPoint(100, 100), a, b, c.width, c.alignment, &unit);
        EXPECT_EQ(a, c.a + c.shift);
        EXPECT_EQ(b, c.b + c.shift);
    }
    // Shifts are pixels converted to drawing units.
    ScaledSurface twice(2);
    CoordPoint a(0, 0), b(0, 10);
    PointNearLine(CoordPoint(100, 100), a, b, 4, 0, &twice);
    EXPECT_EQ(a, CoordPoint(1, 0));
}

TEST_F(HitTests, PointNearDiagonalLine)
{
    // (50, 52) lies about 1.4 from the line v = h and (50, 60) about 7.1, while (-5, -5) is on its
    // extension but past the end.
    struct Case {
        CoordPoint a, b, p;
        bool hit;
    } cases[] = {
        {{0, 0}, {100, 100}, {50, 50}, true},
        {{0, 0}, {100, 100}, {50, 52}, true},
        {{0, 0}, {100, 100}, {50, 60}, false},
        {{100, 0}, {0, 100}, {50, 50}, true},
        {{100, 0}, {0, 100}, {20, 20}, false},
        {{100, 100}, {0, 0}, {10, 10}, true},
        {{0, 0}, {100, 100}, {-5, -5}, false},
    };
    for (const Case& c : cases) {
        CoordPoint a = c.a, b = c.b;
        EXPECT_EQ(PointNearLine(c.p, a, b, 1, 2, &unit), c.hit) << c.p.v << ", " << c.p.h;
    }
}

// Radius 10 with width 1 is hit from 8.1 to 11.9 and missed at 7.9 and 12.1. The interior counts
// only when the fifth argument is true.
TEST_F(HitTests, PointNearCircle)
{
    const CoordPoint centre(0, 0);
    EXPECT_TRUE(PointNearCircle(centre, centre, 1, 2, true, &unit, 10));
    EXPECT_FALSE(PointNearCircle(centre, centre, 1, 2, false, &unit, 10));
    EXPECT_TRUE(PointNearCircle(CoordPoint(0, 10), centre, 1, 2, false, &unit, 10));
    EXPECT_TRUE(PointNearCircle(CoordPoint(0, 11.9f), centre, 1, 2, false, &unit, 10));
    EXPECT_FALSE(PointNearCircle(CoordPoint(0, 12.1f), centre, 1, 2, false, &unit, 10));
    EXPECT_TRUE(PointNearCircle(CoordPoint(0, 8.1f), centre, 1, 2, false, &unit, 10));
    EXPECT_FALSE(PointNearCircle(CoordPoint(0, 7.9f), centre, 1, 2, false, &unit, 10));
    // A pen inside the outline (alignment 1) reaches further in; outside (0) further out.
    EXPECT_TRUE(PointNearCircle(CoordPoint(0, 5), centre, 5, 1, false, &unit, 10));
    EXPECT_FALSE(PointNearCircle(CoordPoint(0, 14), centre, 5, 1, false, &unit, 10));
    EXPECT_TRUE(PointNearCircle(CoordPoint(0, 14), centre, 5, 0, false, &unit, 10));
    // A circle smaller than the inner tolerance is hit at its centre.
    EXPECT_TRUE(PointNearCircle(centre, centre, 1, 2, false, &unit, 1));
    // Tolerances shrink as the surface grows.
    ScaledSurface large(4);
    EXPECT_FALSE(PointNearCircle(CoordPoint(0, 11.9f), centre, 1, 2, false, &large, 10));
}

TEST_F(HitTests, PointNearEllipse)
{
    // Radii are v first: 5 up and down, 10 sideways. At 90 degrees they trade places, so (40, 50)
    // is on the outline and (50, 60) is off it.
    const CoordPoint centre(50, 50), radii(5, 10);
    struct Case {
        float angle;
        CoordPoint p;
        bool filled, hit;
    } cases[] = {
        {0, {50, 60}, false, true},
        {0, {45, 50}, false, true},
        {0, {50, 55}, false, false},
        {0, {50, 55}, true, true},
        {0, {50, 50}, false, false},
        {90, {40, 50}, false, true},
        {90, {50, 60}, false, false},
    };
    for (const Case& c : cases) {
        CoordPoint p = c.p;
        EXPECT_EQ(PointNearEllipse(c.angle, p, centre, radii, 1, 2, c.filled, &unit), c.hit)
            << c.angle << ": " << c.p.v << ", " << c.p.h;
    }
    // The point comes back mapped into the inscribed circle.
    CoordPoint p(50, 60);
    PointNearEllipse(0, p, centre, radii, 1, 2, false, &unit);
    // The h offset of 10 is scaled by 5/10, the ratio of the radii, while v is kept.
    EXPECT_EQ(p, CoordPoint(50, 55));
}

// Feeds an outline to the counter: the first edge starts it, the middle ones follow and the edge
// into the last vertex closes it. The edge back to the first vertex is never passed. Needs three
// or more vertices, and one outline must be closed before another begins, as the count is shared.
bool InsidePolygon(const CoordPoint& p, std::initializer_list<CoordPoint> outline)
{
    const CoordPoint* v = outline.begin();
    const size_t n = outline.size();
    CountRayCrossings(kRayStart, p, v[0], v[1]);
    for (size_t i = 1; i + 2 < n; ++i)
        CountRayCrossings(kRaySegment, p, v[i], v[i + 1]);
    return CountRayCrossings(kRayClose, p, v[n - 2], v[n - 1]);
}

TEST_F(HitTests, CountRayCrossings)
{
    const auto square
        = {CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(10, 10), CoordPoint(10, 0)};
    const auto diamond = {CoordPoint(0, 5), CoordPoint(5, 10), CoordPoint(10, 5), CoordPoint(5, 0)};
    const auto notch = {CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(10, 10), CoordPoint(5, 5),
        CoordPoint(10, 0)};
    struct Case {
        // Copying an initializer_list copies no elements, so each case refers to those of square,
        // diamond or notch above.
        std::initializer_list<CoordPoint> outline;
        CoordPoint p;
        bool inside;
    } cases[] = {
        {square, {5, 5}, true},
        {square, {5, 15}, false},
        {square, {5, -5}, false},
        {square, {15, 5}, false},
        // Level with the diamond's left and right vertices: each counts once.
        {diamond, {5, 5}, true},
        {diamond, {5, -1}, false},
        {diamond, {5, 11}, false},
        {diamond, {2, 5}, true},
        // A concave outline: the notch is outside.
        {notch, {8, 5}, false},
        {notch, {3, 5}, true},
        {notch, {8, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsidePolygon(c.p, c.outline), c.inside) << c.p.v << ", " << c.p.h;
}

TEST_F(HitTests, BezierRayCrossings)
{
    // A D shape: the straight edge along v = 0, closed by a curve bulging towards +v.
    auto inside = [this](CoordPoint p) {
        CountRayCrossings(kRayStart, p, CoordPoint(0, 0), CoordPoint(0, 100));
        AddBezierToRayCrossings(
            p, CoordPoint(0, 100), CoordPoint(60, 100), CoordPoint(60, 0), CoordPoint(0, 0), &unit);
        return CountRayCrossings(kRayClose, p, CoordPoint(0, 0), CoordPoint(0, 0));
    };
    EXPECT_TRUE(inside(CoordPoint(20, 50)));
    // At its middle the curve reaches v = 0.75 * 60 = 45, so 40 is inside and 50 outside.
    EXPECT_TRUE(inside(CoordPoint(40, 50)));
    EXPECT_FALSE(inside(CoordPoint(50, 50)));
    EXPECT_FALSE(inside(CoordPoint(20, 150)));
    EXPECT_FALSE(inside(CoordPoint(-5, 50)));
    EXPECT_EQ(GetBezierResolution(), 16);
}

TEST_F(HitTests, PointNearBezier)
{
    // At t = 0.5 the curve is at (-37.5, 50), since 0.75 * -50 = -37.5. (0, 50) is on the chord
    // between the ends, far from the curve, and (-30, 50) is 7.5 away from that middle point.
    const CoordPoint p0(0, 0), p1(-50, 30), p2(-50, 70), p3(0, 100);
    EXPECT_TRUE(PointNearBezier(p0, p1, p2, p3, 2, &unit, CoordPoint(-37.5f, 50), 1));
    EXPECT_TRUE(PointNearBezier(p0, p1, p2, p3, 2, &unit, CoordPoint(0, 1), 1));
    EXPECT_TRUE(PointNearBezier(p0, p1, p2, p3, 2, &unit, CoordPoint(0, 100), 1));
    EXPECT_FALSE(PointNearBezier(p0, p1, p2, p3, 2, &unit, CoordPoint(0, 50), 1));
    EXPECT_FALSE(PointNearBezier(p0, p1, p2, p3, 2, &unit, CoordPoint(-30, 50), 1));
    EXPECT_EQ(GetBezierResolution(), 16);

    // A straight cubic is a segment.
    EXPECT_TRUE(PointNearBezier(p0, p0, p3, p3, 2, &unit, CoordPoint(2, 50), 1));
    EXPECT_FALSE(PointNearBezier(p0, p0, p3, p3, 2, &unit, CoordPoint(5, 50), 1));

    // Large curves flatten at the highest resolution.
    EXPECT_TRUE(PointNearBezier(CoordPoint(0, 0), CoordPoint(-500, 300), CoordPoint(-500, 700),
        CoordPoint(0, 1000), 2, &unit, CoordPoint(-375, 500), 1));
    EXPECT_EQ(GetBezierResolution(), 128);

    // Control points on one surface pixel: never hit with the flag every caller passes.
    const CoordPoint a(0.1f, 0.1f), b(0.2f, 0.3f), c(0.3f, 0.2f), d(0.4f, 0.4f);
    EXPECT_FALSE(PointNearBezier(a, b, c, d, 2, &unit, a, 1));
    EXPECT_TRUE(PointNearBezier(a, b, c, d, 1, &unit, a, 1));

    // Beyond the 16-bit surface range a curve counts as hit.
    EXPECT_TRUE(
        PointNearBezier(p0, p1, p2, CoordPoint(0, 40000), 2, &unit, CoordPoint(-1000, -1000), 1));

    ResetHitTestState();
    EXPECT_EQ(GetBezierResolution(), 0);
}

TEST_F(HitTests, RayCountStateIsFreshAfterReset)
{
    // An unfinished count is forgotten: a new start begins from zero.
    CountRayCrossings(kRayStart, CoordPoint(5, 5), CoordPoint(0, 0), CoordPoint(0, 10));
    CountRayCrossings(kRaySegment, CoordPoint(5, 5), CoordPoint(0, 10), CoordPoint(10, 10));
    ResetHitTestState();
    // The closing edge has no length, so a true result would have to come from the edges counted
    // before the reset.
    EXPECT_FALSE(
        CountRayCrossings(kRayClose, CoordPoint(5, 5), CoordPoint(0, 0), CoordPoint(0, 0)));
}

} // namespace
