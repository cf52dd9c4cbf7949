/*
 * Checks the angle helpers by calling them on fixed inputs and comparing with results worked out
 * by hand. Points are written (v, h) with v growing down the page, and most angles run
 * counter-clockwise from the right, so up is 90 and down is 270. The arc tests use bearings
 * instead, which run clockwise from up. Exact comparisons mark results that must come out without
 * rounding error; the others allow a small tolerance.
 */
#include "engine/geometry/Angles.h"

#include "engine/geometry/CSurfaceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Infinite input is expected to act as angle 0 in the tests below, so it cannot spread into later
// geometry.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(TSinCos, ExactAtRightAngles)
{
    // The sine carries the sign of the page: v grows downwards, so 90 degrees, which points up,
    // has sine -1.
    struct Case {
        float angle;
        double s, c;
    } cases[] = {{0, 0, 1}, {360, 0, 1}, {90, -1, 0}, {180, 0, -1}, {270, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const TSinCos sc(c.angle);
        EXPECT_EQ(sc.fSin, c.s);
        EXPECT_EQ(sc.fCos, c.c);
        EXPECT_EQ(AngleSin(c.angle), c.s);
        EXPECT_EQ(AngleCos(c.angle), c.c);
        // The fraction form scales by 1073741824, which is 2 to the 30th, so 1 and -1 both fit in
        // 32 bits with room to spare.
        EXPECT_EQ(AngleSinFract(c.angle), int32_t(c.s * 1073741824));
        EXPECT_EQ(AngleCosFract(c.angle), int32_t(c.c * 1073741824));
    }
    // -90 is not a right angle once taken from 360: it goes through the trigonometry.
    const TSinCos minus90(-90);
    EXPECT_NEAR(minus90.fSin, 1, 1e-12);
    EXPECT_NE(minus90.fCos, 0);
    EXPECT_NEAR(minus90.fCos, 0, 1e-12);
    const TSinCos thirty(30);
    EXPECT_NEAR(thirty.fSin, -0.5, 1e-12);
    EXPECT_NEAR(thirty.fCos, std::sqrt(3.0) / 2, 1e-12);
}

TEST(Rotation, TurnsCounterClockwiseOnThePage)
{
    CoordPoint out;
    // A vector (dv, dh) turned by 90 becomes (-dh, dv): (0, 10), pointing right, becomes (-10, 0),
    // pointing up.
    RotateVectorByAngle(90, out, CoordPoint(0, 10));
    EXPECT_EQ(out.v, -10);
    EXPECT_EQ(out.h, 0);

    RotatePointByAngle(180, out, CoordPoint(5, 20), CoordPoint(5, 10));
    EXPECT_EQ(out.v, 5);
    EXPECT_EQ(out.h, 0);

    // With angle 0 the point must come back bit for bit, even about a distant centre where
    // subtracting and adding back could round.
    RotatePointByAngle(0, out, CoordPoint(1.5f, 2.5f), CoordPoint(100, 100));
    EXPECT_EQ(out.v, 1.5f);
    EXPECT_EQ(out.h, 2.5f);

    const CoordPoint polar = PolarToPoint(10, 90);
    EXPECT_EQ(polar.v, -10);
    EXPECT_EQ(polar.h, 0);

    CoordPoint corners[4];
    RotateRectCorners(90, CoordRect {0, 0, 10, 20}, corners);
    // Centre (5, 10); top-left (0, 0) turns to (15, 5).
    EXPECT_FLOAT_EQ(corners[0].v, 15);
    EXPECT_FLOAT_EQ(corners[0].h, 5);
    // Corner 2 is opposite corner 0: (10, 20) lies (5, 10) from the centre, turns to (-10, 5) and
    // lands on (-5, 15).
    EXPECT_FLOAT_EQ(corners[2].v, -5);
    EXPECT_FLOAT_EQ(corners[2].h, 15);
}

TEST(Rotation, ToSurfaceConvertsEachCoordinateAsALength)
{
    // A scale of 2 makes the conversion visible; with a scale of 1 a forgotten multiplication
    // would go unnoticed.
    struct Doubling : CSurfaceManager {
        float GetScale() override { return 2; }
    } surface;
    const CPoint p
        = RotatePointToSurface(CoordPoint(1, 3.3f), TSinCos(90), CoordPoint(1, 1), &surface);
    // (1, 3.3) turns about (1, 1) to (-1.3, 1), then doubles and rounds half up.
    EXPECT_EQ(p.v, -3);
    // The doubled values are -2.6 and 2. Cutting off the fraction would give -2 for v, so the -3
    // above proves rounding to the nearest whole number.
    EXPECT_EQ(p.h, 2);
}

TEST(VectorAngle, DirectionConvention)
{
    // The zero vector has no direction and is given angle 0, the same as a vector pointing right.
    struct Case {
        CoordPoint vector;
        float pointAngle, axisAngle;
    } cases[] = {
        {{-1, 0}, 90, 90},
        {{1, 0}, 270, 270},
        {{0, -1}, 180, 180},
        {{0, 0}, 0, 0},
        {{0, 5}, 0, 0},
        {{-1000, 0}, 90, 90},
        {{-1, 1}, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector.v << ", " << c.vector.h);
        EXPECT_FLOAT_EQ(PointAngle(c.vector), c.pointAngle);
        EXPECT_EQ(AxisAlignedAngle(c.vector), c.axisAngle);
    }
    EXPECT_FLOAT_EQ(VectorAngleCCW(CoordPoint(1, 0)), 270);
    EXPECT_FLOAT_EQ(VectorAngleCCW(CoordPoint(-1, -1)), 135);
    // A point on an ellipse at 45 degrees of eccentric angle.
    EXPECT_FLOAT_EQ(AspectScaledAngle(CoordPoint(-1, 2), 2, 1), 45);
    // The divisors are the horizontal radius and then the vertical one: h is 1 / 1 and v is -2 /
    // 2, which leaves (-1, 1) at 45 degrees. Two zero radii give 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(AspectScaledAngle(CoordPoint(-2, 1), 1, 2), 45);
    EXPECT_EQ(AspectScaledAngle(CoordPoint(-2, 1), 0, 0), 0);
    EXPECT_FLOAT_EQ(ScaledVectorAngle(1, 1, CoordPoint(0, 1), CoordPoint(1, 0)), 45);
    // The direction from (1, 0) to (0, 1) goes up and right at 45 degrees. The ratio of 2 to 1
    // doubles its slope, and the arc tangent of 2 is 63.43 degrees.
    EXPECT_FLOAT_EQ(ScaledVectorAngle(2, 1, CoordPoint(0, 1), CoordPoint(1, 0)), 63.434948f);
    EXPECT_EQ(ScaledVectorAngle(0, 0, CoordPoint(0, 1), CoordPoint(1, 0)), 0);
}

TEST(NormalizeAngle, ReducesIntoOneTurn)
{
    struct Case {
        float in, out;
    } cases[] = {
        {0, 0},
        {360, 0},
        {-90, 270},
        {725, 5},
        {-720.5f, 359.5f},
        {359.75f, 359.75f},
        // A tiny negative angle rounds up to 360 in the last step and so becomes 0.
        {-1e-6f, 0},
        {kInf, 0},
        {-kInf, 0},
        {std::nanf(""), 0},
        {1e20f, std::fmod(1e20f, 360.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormalizeAngle(c.in), c.out);
    }
}

TEST(NormalizeAngle, EqualsSteppingWithinThousandsOfTurns)
{
    // Plain stepping is the reference for ordinary angles. It would never end for infinity, nor
    // for 1e20, where subtracting 360 leaves a float unchanged, so those inputs stay in the table
    // above.
    auto step = [](float a) {
        while (a < 0)
            a += 360;
        // This loop must follow the other one: a tiny negative angle plus 360 can round to exactly
        // 360, which has to become 0.
        while (a >= 360)
            a -= 360;
        return a;
    };
    for (float a : {-3600.1f, -1234.567f, -0.001f, 0.3f, 719.999f, 1e6f + 0.25f, -98765.4f})
        EXPECT_EQ(NormalizeAngle(a), step(a)) << a;
}

TEST(AngleDifference, UnsignedWithinHalfATurn)
{
    // The shorter way round counts, in either order: 10 and 350 are 20 apart across zero, not 340.
    EXPECT_EQ(AngleDifference(10, 350), 20);
    EXPECT_EQ(AngleDifference(350, 10), 20);
    EXPECT_EQ(AngleDifference(0, 180), 180);
    EXPECT_EQ(AngleDifference(725, 0), 5);
    EXPECT_EQ(AngleDifference(kInf, 0), 0);
}

TEST(MirrorAngle, FlipCommands)
{
    // Command -701 turns an angle a into 360 - a, and -702 turns it into 180 - a. For 200 the
    // latter gives -20, which is brought back into one turn as 340.
    EXPECT_EQ(MirrorAngle(30, -701), 330);
    EXPECT_EQ(MirrorAngle(30, -702), 150);
    EXPECT_EQ(MirrorAngle(200, -702), 340);
    EXPECT_EQ(MirrorAngle(kInf, -701), 0);
    float start = 30, end = 100;
    // Mirroring reverses the direction of a sweep, so the ends are exchanged too: 30 and 100
    // become 330 and 260, and the pair comes out as 260 to 330.
    MirrorAnglePair(start, end, -701);
    EXPECT_EQ(start, 260);
    EXPECT_EQ(end, 330);
}

TEST(ScaledRotationAngle, FollowsUnequalScaling)
{
    EXPECT_NEAR(ScaledRotationAngle(2, 1, 45), 63.43494, 1e-4);
    EXPECT_EQ(ScaledRotationAngle(2, 1, 90), 90);
    EXPECT_EQ(ScaledRotationAngle(2, 1, 270), 270);
    // Equal scales hand the angle back untouched. 12.3 is not a multiple of 1/65536, so the exact
    // comparison would fail if it were quantised.
    EXPECT_EQ(ScaledRotationAngle(3, 3, 12.3f), 12.3f);
    // Quantised to 1/65536 degree.
    const float r = ScaledRotationAngle(1, 2, 30);
    // Multiplying a float by a power of two is exact, so this comparison sees the quantising and
    // no error of its own.
    EXPECT_EQ(r * 65536, std::trunc(r * 65536));
    // The first scale applies to the vertical part and the second to the horizontal one: 0.5
    // against 2 * 0.866 gives about 16.1 degrees.
    EXPECT_NEAR(r, std::atan2(0.5, 2 * std::sqrt(0.75)) * 57.295779513082, 1e-4);
}

TEST(AngleWithinArc, SweepRunsThroughDecreasingBearings)
{
    const CoordPoint centre(0, 0);
    float bearing = -1;
    // Bearing 45: up and to the right.
    EXPECT_TRUE(AngleWithinArc(CoordPoint(-1, 1), centre, bearing, 90, 0));
    EXPECT_FLOAT_EQ(bearing, 45);
    EXPECT_FALSE(AngleWithinArc(CoordPoint(1, 0), centre, bearing, 90, 0));
    // The bearing is written even when the answer is false. Straight down is 180 because bearings
    // run clockwise from up.
    EXPECT_FLOAT_EQ(bearing, 180);
    // Equal ends mean a full turn, so every direction is inside. Ends that differ by 360, as in 90
    // and 450 below, are not treated this way.
    EXPECT_TRUE(AngleWithinArc(CoordPoint(1, 0), centre, bearing, 33, 33));
    // The ends belong to the sweep.
    EXPECT_TRUE(AngleWithinArc(CoordPoint(0, 1), centre, bearing, 90, 0));
    EXPECT_TRUE(AngleWithinArc(CoordPoint(-1, 0), centre, bearing, 90, 0));
    // A whole number of turns apart: only the start direction.
    EXPECT_TRUE(AngleWithinArc(CoordPoint(0, 1), centre, bearing, 90, 450));
    EXPECT_FALSE(AngleWithinArc(CoordPoint(-1, 0), centre, bearing, 90, 450));
}

TEST(AngleWithinArc, EllipticalUsesTheEccentricAngleOfTheUnrotatedEllipse)
{
    const CoordPoint centre(10, 10);
    float bearing = -1;
    // Ellipse rh 2, rv 1, turned by 90: its long axis is vertical. A point straight above at
    // distance 2 is the end of the long axis: eccentric direction 0, bearing 90.
    EXPECT_TRUE(AngleWithinEllipticalArc(CoordPoint(8, 10), centre, bearing, 100, 80, 90, 2, 1));
    EXPECT_FLOAT_EQ(bearing, 90);
    // The opposite end of the long axis turns back to the left, bearing 270, which is outside the
    // sweep from 100 down to 80.
    EXPECT_FALSE(AngleWithinEllipticalArc(CoordPoint(12, 10), centre, bearing, 100, 80, 90, 2, 1));
    EXPECT_FLOAT_EQ(bearing, 270);
}

TEST(DegreesMinutesSeconds, SplitAndJoin)
{
    // Rounding to whole seconds must carry upwards. The fraction of 45.999999 is 3599.9964
    // seconds, which rounds to 3600 and makes 46 degrees; 359.99999 carries to 360 and wraps to 0.
    struct Case {
        double angle;
        int16_t d, m, s;
    } cases[] = {
        {359.99999, 0, 0, 0},
        {10.5, 10, 30, 0},
        {12.25, 12, 15, 0},
        {45.999999, 46, 0, 0},
        {1.0 / 3600, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        int16_t d = -1, m = -1, s = -1;
        DegreesToDMS(c.angle, d, m, s);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(s, c.s);
    }
    int16_t d, m, s;
    // The return value is the part of the angle beyond the whole degrees.
    EXPECT_DOUBLE_EQ(DegreesToDMS(10.5, d, m, s), 0.5);

    // Each part is reduced on its own without a carry: 370 becomes 10 and 70 minutes become 10, so
    // the result is not 11 degrees 10 minutes.
    EXPECT_FLOAT_EQ(DMSToDegrees(370, 70, 0), 10 + 10.0f / 60);
    EXPECT_FLOAT_EQ(DMSToDegrees(12, 30, 36), 12.51f);
    // Negative parts keep their sign when reduced: -370 becomes -10, and the minutes take off
    // another half degree.
    EXPECT_FLOAT_EQ(DMSToDegrees(-370, -30, 0), -10.5f);
}

} // namespace
