/*
 * Checks sine, cosine and arctangent on fixed-point angles, and the conversions to and from
 * floating point. A Fixed has 16 fraction bits, so pi is 205887, and a Fract has 30, so 0x20000000
 * is 0.5.
 */
#include "engine/shapes/FixedTrig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LineEndFixedTrigTest, ExactAtRightAngles)
{
    struct Case {
        Fixed angle;
        Fract sin, cos;
    };
    const Case cases[] = {
        {0, 0, kFractOne}, {102944, kFractOne, 0}, // pi/2
        {205887, 0, -kFractOne}, // pi
        {308831, -kFractOne, 0}, // 3pi/2
        {-102944, -kFractOne, 0}, {-205887, 0, -kFractOne}, {411775, 0, kFractOne}, // a whole turn
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FracSin(c.angle), c.sin) << c.angle;
        EXPECT_EQ(FracCos(c.angle), c.cos) << c.angle;
    }
}

TEST(LineEndFixedTrigTest, NeighboursOfRightAnglesAreNotSnapped)
{
    EXPECT_NE(FracSin(1), 0);
    EXPECT_NE(FracCos(102943), 0);
    // 205888 is twice 102944, one more than the 205887 that counts as exactly pi, so its sine must
    // stay slightly off zero.
    EXPECT_NE(FracSin(205888), 0); // the half turn the end marks add
    EXPECT_NEAR(Frac2X(FracSin(205888)), std::sin(205888 / 65536.0), 1e-9);
}

TEST(LineEndFixedTrigTest, GeneralAnglesAndConversions)
{
    const Fixed quarterPi = 51472;
    EXPECT_NEAR(Frac2X(FracSin(quarterPi)), std::sqrt(0.5), 1e-5);
    EXPECT_NEAR(Frac2X(FracCos(quarterPi)), std::sqrt(0.5), 1e-5);
    EXPECT_EQ(Frac2Fix(FracCos(0)), kFixedOne);

    EXPECT_EQ(X2Fix(1.5), 0x18000);
    EXPECT_EQ(X2Fix(-0.5), -0x8000);
    // Values beyond the 32-bit range stop at its ends, and a NaN becomes 0.
    EXPECT_EQ(X2Fix(1e12), INT32_MAX);
    EXPECT_EQ(X2Fix(-1e12), INT32_MIN);
    EXPECT_EQ(X2Fix(NAN), 0);
    EXPECT_EQ(Fix2X(0x18000), 1.5);
    EXPECT_EQ(X2Frac(-1.0), -kFractOne);
    EXPECT_EQ(Frac2X(0x20000000), 0.5);

    // The x part comes first, the reverse of std::atan2: (0, 5) is a quarter turn.
    EXPECT_EQ(FixATan2(0, 0), 0);
    EXPECT_EQ(FixATan2(1, 0), 0);
    EXPECT_EQ(FixATan2(0, 5), 102944);
    EXPECT_EQ(FixATan2(-3, 0), 205887);
    EXPECT_EQ(FixATan2(0, -1), -102944);
    // Large coordinates do not overflow on the way.
    EXPECT_EQ(FixATan2(1e6, 1e6), 51472);
}

} // namespace
