/*
 * Pins down the numeric tables behind dimension units, drafting standards and default formats.
 * Unit codes are turned into display records and screen lengths, partly from a frame resolution
 * passed in and partly from screen values that InitScreenResolutionUnits keeps between calls.
 * Those kept values are shared state, so the tests that depend on them use a fixture that resets
 * them. The DimStd and DDimFormat tests work on local records alone.
 */
#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/Units.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The launch screen values outlive a test, so they are reset after each one. Otherwise the table
// test, which expects 72 for codes 0x4000 and 0x4001, would depend on the order in which tests
// run.
class DimUnitDSTable : public ::testing::Test {
protected:
    void TearDown() override { ResetLaunchScreenValues(); }
};

TEST_F(DimUnitDSTable, EveryUnitCodeGivesItsDisplayRecord)
{
    struct Row {
        int code;
        int32_t display;
        double unitToWorld;
        double conversion; // at a frame resolution of 28, launch values untouched
    };
    // Codes 0 to 3 step by tens: 28 belongs to code 1, so code 0 gets 28 / 10 = 2.8 and code 3
    // gets 28 * 100. Codes 1027 and 1028 take the 28 as it is, while 0x4000 and 0x4001 ignore it
    // for the launch value 72. 3048 is twelve times 254.
    const Row rows[] = {
        {0, 5, 10, 2.8},
        {1, 4, 100, 28},
        {2, 3, 1000, 280},
        {3, 2, 10000, 2800},
        {1027, 10, 254, 28},
        {1028, 8, 254, 28},
        {0x4000, 7, 254, 72},
        {0x4001, 9, 254, 72},
        {0x4002, 6, 3048, 280},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        DimUnitDS ds;
        EXPECT_TRUE(FillDimUnitDS(ds, row.code, 3, 28));
        EXPECT_EQ(ds.fDisplay, row.display);
        EXPECT_EQ(ds.fUnitToWorld, row.unitToWorld);
        EXPECT_DOUBLE_EQ(ds.fConversionTimesFraction, row.conversion);
        EXPECT_EQ(ds.fPlaces, 3);
    }
}

TEST_F(DimUnitDSTable, DecimalInchesTakeTheRoundedLaunchResolution)
{
    InitScreenResolutionUnits(110); // rounds to 112 for the fractional-inch family
    DimUnitDS ds;
    // A frame resolution of 50 is passed both times, but only 1027 uses it; 0x4001 keeps to the
    // rounded launch value.
    FillDimUnitDS(ds, 0x4001, 2, 50);
    EXPECT_EQ(ds.fConversionTimesFraction, 112);
    FillDimUnitDS(ds, 1027, 2, 50);
    EXPECT_EQ(ds.fConversionTimesFraction, 50);
}

TEST_F(DimUnitDSTable, AnUnknownCodeChangesOnlyThePlaces)
{
    DimUnitDS ds {7, 254, 72, 1};
    // A false result does not mean an untouched record: the places go from 1 to 4 although the
    // code is unknown.
    EXPECT_FALSE(FillDimUnitDS(ds, 5, 4, 28));
    EXPECT_EQ(ds.fDisplay, 7);
    EXPECT_EQ(ds.fUnitToWorld, 254);
    EXPECT_EQ(ds.fConversionTimesFraction, 72);
    EXPECT_EQ(ds.fPlaces, 4);
}

TEST_F(DimUnitDSTable, UnitTypesAndScreenLengths)
{
    EXPECT_EQ(UnitTypeForUnits(0), 2);
    EXPECT_EQ(UnitTypeForUnits(3), 2);
    EXPECT_EQ(UnitTypeForUnits(0x4002), 1);
    EXPECT_EQ(UnitTypeForUnits(1028), 0);
    EXPECT_EQ(UnitTypeForUnits(0x4000), 0);

    InitScreenResolutionUnits(96); // fractional 96, decimal 100, metric 40 per centimetre
    // Half an inch is 0.5 * 96 = 48 in the fractional family and 0.5 * 100 = 50 in the decimal
    // one. 0x4002 also takes its length in inches here, not feet. Metric lengths are millimetres:
    // 3 * 40 / 10 = 12.
    EXPECT_FLOAT_EQ(DimLengthToScreen(1027, 0.5f), 48);
    EXPECT_FLOAT_EQ(DimLengthToScreen(0x4000, 0.5f), 50);
    EXPECT_FLOAT_EQ(DimLengthToScreen(0x4002, 0.5f), 50);
    EXPECT_FLOAT_EQ(DimLengthToScreen(0, 3), 12);
}

TEST(DimStd, Defaults)
{
    DimStd english;
    InitDimStd(english, false);
    const DimStd expectedEnglish {
        0, 0, 0, 0.125, 0.0625, 0.0625, 0.125, 0.25, 100, 100, 0.25, 0.0625, 0.125};
    EXPECT_EQ(english, expectedEnglish);

    DimStd metric;
    InitDimStd(metric, true);
    // The metric defaults are round figures of their own, not converted English ones: 3 stands
    // where 0.125 inch would convert to 3.175.
    const DimStd expectedMetric {1, 0, 0, 3, 2, 1, 3, 6, 100, 100, 6, 2, 3};
    EXPECT_EQ(metric, expectedMetric);
}

TEST(DimStd, EqualityIsBitForBitAndIncludesTheReservedFields)
{
    DimStd a;
    InitDimStd(a, true);
    DimStd b = a;
    b.dsReserved2 = 1;
    EXPECT_NE(a, b);
    b = a;
    // The two zeros compare equal as numbers but differ in the sign bit, so the records must count
    // as different.
    b.dsCenterExt = -0.0;
    a.dsCenterExt = 0.0;
    EXPECT_NE(a, b);
}

TEST(DimStd, ConvertsBetweenInchesAndMillimetres)
{
    DimStd s;
    InitDimStd(s, false);
    const DimStd inches = s;

    ConvertDimStdToUnits(s, 1028); // already English
    EXPECT_EQ(s, inches);

    // Lengths are multiplied by 25.4, for example 0.125 * 25.4 = 3.175. The two tolerance scales
    // are percentages and stay at 100.
    ConvertDimStdToUnits(s, 0);
    EXPECT_EQ(s.dsType, 1);
    EXPECT_DOUBLE_EQ(s.dsWitnessExt, 3.175);
    EXPECT_DOUBLE_EQ(s.dsWitnessLineGap, 1.5875);
    EXPECT_DOUBLE_EQ(s.dsDimDimTextGap, 1.5875);
    EXPECT_DOUBLE_EQ(s.dsLeaderLen, 3.175);
    EXPECT_DOUBLE_EQ(s.dsOutsideLineLen, 6.35);
    EXPECT_DOUBLE_EQ(s.dsCircleCenterLen, 6.35);
    EXPECT_DOUBLE_EQ(s.dsCircleCenterGap, 1.5875);
    EXPECT_DOUBLE_EQ(s.dsCenterExt, 3.175);
    EXPECT_EQ(s.dsToleranceTextScale, 100);
    EXPECT_EQ(s.dsToleranceSpaceScale, 100);

    ConvertDimStdToUnits(s, 0x4000);
    EXPECT_EQ(s.dsType, 0);
    // Going back multiplies by a rounded reciprocal, so 0.125 does not return exactly. The exact
    // comparison fixes that arithmetic; dividing by 25.4 need not give the same bits.
    EXPECT_EQ(s.dsWitnessExt, 0.12499999999999999);
    EXPECT_EQ(s.dsWitnessExt, 3.175 * 0.03937007874015748);
}

TEST(DDimFormat, DefaultSets)
{
    DDimFormat english[3];
    DDimFormat metric[3];
    InitDimFormat(english, false);
    InitDimFormat(metric, true);
    struct Row {
        int16_t displayType, leader, symbol;
    };
    // One row for each tool type. Beyond the display type, the two sets differ only in the second
    // row, where the English leader is 1 and the metric one 0.
    const Row englishRows[] = {{0, 0, 0}, {0, 1, 1}, {0, 0, 0}};
    const Row metricRows[] = {{2, 0, 0}, {2, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const DDimFormat* f : {&english[i], &metric[i]}) {
            EXPECT_EQ(f->fToolType, i);
            EXPECT_EQ(f->fTextCentered, 0);
            EXPECT_EQ(f->fTextFramed, 0);
            EXPECT_EQ(f->fArrowsInside, 1);
            EXPECT_EQ(f->fUseDimensionLabel, 0);
            EXPECT_EQ(f->fWitnessLines, 1);
            EXPECT_EQ(f->fToleranceType, 0);
            EXPECT_EQ(f->fTolerance1, 0.5);
            EXPECT_EQ(f->fTolerance2, 0.5);
            EXPECT_TRUE(f->fLabel.empty());
        }
        EXPECT_EQ(english[i].fTextDisplayType, englishRows[i].displayType);
        EXPECT_EQ(english[i].fLeaderType, englishRows[i].leader);
        EXPECT_EQ(english[i].fRDSymbolType, englishRows[i].symbol);
        EXPECT_EQ(metric[i].fTextDisplayType, metricRows[i].displayType);
        EXPECT_EQ(metric[i].fLeaderType, metricRows[i].leader);
        EXPECT_EQ(metric[i].fRDSymbolType, metricRows[i].symbol);
    }
}

} // namespace
