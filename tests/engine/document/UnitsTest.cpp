/*
 * Checks the arithmetic that links unit codes, screen resolutions and drawing scales. The launch
 * screen values are shared by the whole process: InitScreenResolutionUnits changes them, and the
 * resolution and units-per-point functions read them. Scale ratios are combined with a resolution
 * into reduced 32-bit fractions, and ComputeUnitScale turns such a fraction back into the
 * resolution.
 */
#include "engine/dimensions/Units.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class UnitsTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a resolution set by one test cannot reach the next.
    void TearDown() override { ResetLaunchScreenValues(); }
};

TEST_F(UnitsTest, AngleUnitsCodeBothWays)
{
    struct Case {
        int unit;
        int16_t coded;
    };
    // A positive unit n is stored as 1024 + n (5 gives 1029), and a negative one as its size times
    // 256 (-2 gives 512).
    for (const Case& c : {Case {0, 0}, Case {-1, 256}, Case {-2, 512}, Case {5, 1029},
             Case {360, 1384}, Case {30000, 31024}}) {
        EXPECT_EQ(EncodeAngleUnits(c.unit), c.coded) << c.unit;
        EXPECT_EQ(DecodeAngleUnits(c.coded), c.unit) << c.unit;
    }
    // A stored 1 is below 256: decimal degrees.
    EXPECT_EQ(DecodeAngleUnits(1), 0);
    // 1024 is the boundary: it is still 4 x 256 and decodes to -4, while 1025 is the first
    // positive unit, 1.
    EXPECT_EQ(DecodeAngleUnits(1024), -4);
    EXPECT_EQ(DecodeAngleUnits(1025), 1);
}

TEST_F(UnitsTest, LaunchResolutionsFromTheScreen)
{
    // The reference stays on the shared object, so the checks below see each new resolution
    // without asking again.
    const LaunchScreenValues& v = GetLaunchScreenValues();
    EXPECT_EQ(v.ScreenResolution, 72);
    EXPECT_EQ(v.FractionalInchResolution, 72);
    EXPECT_EQ(v.DecimalInchResolution, 72);
    // At 72 the values are plain conversions cut to integers: 72 / 2.54 is about 28.3, and 72 x
    // 1.2 for a tenth of a foot is 86.4.
    EXPECT_EQ(v.MetricResolution, 28);
    EXPECT_EQ(v.DecimalFootResolution, 86);

    InitScreenResolutionUnits(98);
    EXPECT_EQ(v.FractionalInchResolution, 96);
    EXPECT_EQ(v.DecimalInchResolution, 100);
    // At other resolutions the values are rounded to even steps: 98 / 2.54 is about 38.6 but gives
    // 40, and 98 x 1.2 = 117.6 gives 120.
    EXPECT_EQ(v.MetricResolution, 40);
    EXPECT_EQ(v.DecimalFootResolution, 120);

    InitScreenResolutionUnits(110);
    EXPECT_EQ(v.FractionalInchResolution, 112);
    EXPECT_EQ(v.DecimalInchResolution, 110);
    EXPECT_EQ(v.MetricResolution, 45);
    EXPECT_EQ(v.DecimalFootResolution, 130);
}

TEST_F(UnitsTest, UnitResolutionByFamily)
{
    InitScreenResolutionUnits(110);
    struct Case {
        uint16_t code;
        int16_t measured;
        int16_t nominal;
    };
    // The bit 0x0400 marks inch codes such as 1027 and 0x4000 marks decimal ones, among which
    // 0x4002 is the foot. Code 5 has neither bit and takes the fractional inch value. The nominal
    // column must not change with the screen.
    for (const Case& c : {Case {0, 45, 28}, Case {3, 45, 28}, Case {1027, 112, 72},
             Case {1028, 112, 72}, Case {0x4000, 110, 72}, Case {0x4001, 110, 72},
             Case {0x4002, 130, 86}, Case {5, 112, 72}}) {
        EXPECT_EQ(GetUnitResolution(c.code, false), c.measured) << c.code;
        EXPECT_EQ(GetUnitResolution(c.code, true), c.nominal) << c.code;
    }
}

TEST_F(UnitsTest, UnitsPerPointTestsTheBitsInOrder)
{
    EXPECT_DOUBLE_EQ(GetUnitsPerPoint(1027), 1.0);
    // A foot is 864 points but is laid out as ten steps of 86, that is 860, so the factor is
    // slightly above 1.
    EXPECT_DOUBLE_EQ(GetUnitsPerPoint(0x4002), 864.0 / 860.0);
    EXPECT_DOUBLE_EQ(GetUnitsPerPoint(0x4001), 1.0);
    EXPECT_DOUBLE_EQ(GetUnitsPerPoint(0), 7200.0 / (28.0 * 254.0));
    // 0x4400 has the inch bit: it is taken before the decimal bit.
    InitScreenResolutionUnits(98);
    // The inch bit gives 96 at this resolution; the decimal bit would have given 100.
    EXPECT_DOUBLE_EQ(GetUnitsPerPoint(0x4400), 72.0 / 96.0);
}

TEST_F(UnitsTest, UnitConversionByCode)
{
    const LongRatio r {7, 2};
    // Codes 5 and 0x4003 convert by 1.0 whatever the ratio and flags are.
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(5, r, false, false, false), 1.0);
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(0x4003, r, true, true, true), 1.0);
    // 7:2 is 3.5, divided by the units per centimetre. The first or the third flag replaces the
    // whole number 28 with 28.35224; inch codes have no such difference.
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(1, r, false, false, false), 3.5 / 28);
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(1, r, true, false, false), 3.5 / 28.35224);
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(1, r, false, false, true), 3.5 / 28.35224);
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(1028, r, true, false, true), 3.5 / 72);
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(0x4000, r, false, false, false), 3.5 / 72);
    // For decimal codes the third flag also multiplies by 1.035.
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(0x4001, r, false, false, true), 3.5 * 1.035 / 72);
    // The foot is counted in tenths, so 3.5 becomes 35 over the 864 points of a foot.
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(0x4002, r, false, false, false), 35.0 / 864);
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(0x4002, r, false, false, true), 35.0 * 1.035 / 864);
    // With the screen, the ratio is not read.
    EXPECT_DOUBLE_EQ(ComputeUnitConversion(0, LongRatio {0, 0}, false, true, false), 1.0);
    EXPECT_DOUBLE_EQ(
        ComputeUnitConversion(0x4002, LongRatio {0, 0}, false, true, false), 860.0 / 864);
}

TEST_F(UnitsTest, ScaleUnitRatioReduced)
{
    struct Case {
        LongRatio scale;
        int16_t resolution;
        uint16_t units;
        LongRatio expected;
    };
    // The result is scale x resolution over 100 for metric, 254 for inches and 3048 for feet,
    // reduced. For 1:50 at 28 that is 28 / 5000 = 7 / 1250; for feet the resolution is first
    // multiplied by 10.
    for (const Case& c : {
             Case {{1, 1}, 28, 0, {7, 25}}, // 28 / 100
             Case {{1, 50}, 28, 3, {7, 1250}}, Case {{1, 1}, 72, 1028, {36, 127}}, // 72 / 254
             Case {{1, 12}, 72, 0x4000, {3, 127}}, // 72 / 3048
             Case {{1, 1}, 86, 0x4002, {215, 762}}, // 860 / 3048
         }) {
        LongRatio out {0, 0};
        ASSERT_TRUE(ComputeScaleUnitRatio(c.scale, c.resolution, c.units, &out));
        EXPECT_EQ(out.fN, c.expected.fN);
        EXPECT_EQ(out.fD, c.expected.fD);
    }
}

TEST_F(UnitsTest, ScaleUnitRatioOfLargeScales)
{
    // 100 x 100000000 does not fit 32 bits, the reduced result does.
    LongRatio out {0, 0};
    ASSERT_TRUE(ComputeScaleUnitRatio(LongRatio {100000000, 3}, 100, 0, &out));
    EXPECT_EQ(out.fN, 100000000);
    EXPECT_EQ(out.fD, 3);
    // 127 / 254 is one half, so the product shrinks to 500000000 only after reduction.
    ASSERT_TRUE(ComputeScaleUnitRatio(LongRatio {1000000000, 1}, 127, 1027, &out));
    EXPECT_EQ(out.fN, 500000000);
    EXPECT_EQ(out.fD, 1);

    // Results beyond 32 bits and invalid scales are refused and leave out alone.
    out = LongRatio {5, 6};
    // Reduction does not help here: 2000000000 x 36 / 127 keeps a numerator of 72000000000.
    EXPECT_FALSE(ComputeScaleUnitRatio(LongRatio {2000000000, 1}, 72, 1027, &out));
    EXPECT_FALSE(ComputeScaleUnitRatio(LongRatio {1, 2000000000}, 86, 0x4002, &out));
    EXPECT_FALSE(ComputeScaleUnitRatio(LongRatio {1, 1000000000}, 28, 0, &out));
    EXPECT_FALSE(ComputeScaleUnitRatio(LongRatio {0, 1}, 72, 1027, &out));
    EXPECT_FALSE(ComputeScaleUnitRatio(LongRatio {1, 0}, 72, 1027, &out));
    // A resolution of zero is refused like a zero term of the scale.
    EXPECT_FALSE(ComputeScaleUnitRatio(LongRatio {1, 1}, 0, 1027, &out));
    EXPECT_EQ(out.fN, 5);
    EXPECT_EQ(out.fD, 6);
}

TEST_F(UnitsTest, UnitScaleGivesTheResolutionBack)
{
    struct Case {
        LongRatio scale;
        int16_t resolution;
        uint16_t units;
    };
    for (const Case& c :
        {Case {{1, 50}, 28, 0}, Case {{10, 1}, 72, 1027}, Case {{1, 96}, 72, 0x4001},
            Case {{1, 48}, 86, 0x4002}, Case {{100000000, 3}, 100, 0}}) {
        LongRatio unitRatio {0, 0};
        ASSERT_TRUE(ComputeScaleUnitRatio(c.scale, c.resolution, c.units, &unitRatio));
        // The inverse of the ratio function: 7:1250 at 1:50 gives 7 x 100 x 50 / 1250 = 28, as a
        // whole number over 1.
        const LongRatio back = ComputeUnitScale(unitRatio, c.scale, c.units);
        EXPECT_EQ(back.fN, c.resolution) << c.units;
        EXPECT_EQ(back.fD, 1) << c.units;
    }
    // A unit ratio that belongs to no such scale still gives a value, without overflow.
    const LongRatio odd
        = ComputeUnitScale(LongRatio {2000000000, 1}, LongRatio {1, 2000000000}, 0x4002);
    EXPECT_GT(odd.fN, 0);
    EXPECT_EQ(odd.fD, 1);
}

TEST_F(UnitsTest, RatiosCompareByValue)
{
    EXPECT_TRUE(LongRatiosEqual(LongRatio {1, 2}, LongRatio {2, 4}));
    EXPECT_FALSE(LongRatiosEqual(LongRatio {1, 2}, LongRatio {2, 3}));
    // The cross products need 64 bits.
    EXPECT_TRUE(
        LongRatiosEqual(LongRatio {2000000000, 2000000001}, LongRatio {2000000000, 2000000001}));
    // The cross products are 4000000000000000000 and one less, so a comparison in floating point
    // would call them equal.
    EXPECT_FALSE(
        LongRatiosEqual(LongRatio {2000000000, 2000000001}, LongRatio {1999999999, 2000000000}));
    EXPECT_FALSE(IsValidLongRatio(LongRatio {0, 1}));
    EXPECT_FALSE(IsValidLongRatio(LongRatio {1, 0}));
    // Only zero terms are invalid; a negative numerator is accepted.
    EXPECT_TRUE(IsValidLongRatio(LongRatio {-1, 3}));

    const uint64_t packed = PackLongRatio(LongRatio {-2, 7});
    // The numerator fills the low 32 bits and the denominator the high ones. The sign of -2 must
    // not spread into the 7.
    EXPECT_EQ(packed, 0x00000007FFFFFFFEull);
    EXPECT_EQ(UnpackLongRatio(packed).fN, -2);
    EXPECT_EQ(UnpackLongRatio(packed).fD, 7);
}

TEST_F(UnitsTest, MeasurementSystemCanBeInjected)
{
    SetMeasurementSystemQuery([] { return true; });
    EXPECT_TRUE(IsMetricMeasurementSystem());
    SetMeasurementSystemQuery([] { return false; });
    EXPECT_FALSE(IsMetricMeasurementSystem());
    // The injected query is process-wide and must not outlive the test.
    SetMeasurementSystemQuery(nullptr);
}

} // namespace
