/*
 * Checks the lists of grid steps that BuildGridDivisions makes for a unit, scale, resolution and
 * pixel bounds, and the ratio arithmetic used beside it. The table cases run through one
 * parameterised body, which compares each listed step with an expected Step and then looks at the
 * slots left unused. A separate test asks for more steps than the list can hold, and the last ones
 * feed the quotient and divisor functions values that reach past 32 bits.
 */
#include "engine/geometry/GridDivisions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    int32_t n, d;
    float spacing;
    bool whole;
};

// The pixel bounds decide which steps are expected: at 72 the metric 1/1 step is 30 pixels and 5/1
// is 150, while 10/1 would pass the maximum of 250. error is the gap between the exact and the
// rounded unit spacing, over the rounded one: 72 against 64 gives 8/64 = 0.125.
struct GridCase {
    const char* name;
    int16_t unit;
    LongRatio scale;
    int lowPower, highPower;
    float resolution, minPixels, maxPixels;
    std::vector<Step> steps;
    float error;
};

void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridDivisionsTable : public ::testing::TestWithParam<GridCase> { };

TEST_P(GridDivisionsTable, ListsTheStepsWithinTheBounds)
{
    const GridCase& c = GetParam();
    GridDivisions out;
    BuildGridDivisions(
        out, c.unit, c.scale, c.lowPower, c.highPower, c.resolution, c.minPixels, c.maxPixels);
    // Stops here on a wrong count, since the loop would then compare steps that do not belong
    // together.
    ASSERT_EQ(out.fCount, int64_t(c.steps.size()));
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.fLevelRatio[i].fN, c.steps[i].n);
        EXPECT_EQ(out.fLevelRatio[i].fD, c.steps[i].d);
        EXPECT_EQ(out.fLevelSpacing[i], c.steps[i].spacing);
        EXPECT_EQ(out.fLevelWhole[i], c.steps[i].whole);
    }
    for (size_t i = c.steps.size(); i < GridDivisions::kMaxDivisions; ++i) {
        EXPECT_EQ(out.fLevelRatio[i].fN, 1);
        EXPECT_EQ(out.fLevelRatio[i].fD, 1);
    }
    EXPECT_NEAR(out.fError, c.error, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Units, GridDivisionsTable,
    ::testing::Values(
        GridCase {"MetricAt72", 0, {1, 1}, -1, 0, 72, 2, 250,
            {{1, 10, 3, true}, {1, 2, 15, false}, {1, 1, 30, true}, {5, 1, 150, false}}, 0.0551f},
        // The second decade counts in twelves: three inches take the place of five.
        GridCase {"InchesAt72", 0x404, {1, 1}, -1, 0, 72, 2, 250,
            {{1, 32, 2, false}, {1, 16, 4, false}, {1, 8, 8, false}, {1, 4, 16, false},
                {1, 2, 32, false}, {1, 1, 64, true}, {3, 1, 192, false}},
            0.125f},
        GridCase {"InchesAt18", 0x404, {1, 1}, -1, 0, 18, 2, 250,
            {{1, 8, 2, false}, {1, 4, 4, false}, {1, 2, 8, false}, {1, 1, 16, true},
                {3, 1, 48, false}, {6, 1, 96, false}, {12, 1, 192, true}},
            0.125f},
        GridCase {"MetricAt18", 0, {1, 1}, -1, 0, 18, 2, 250,
            {{1, 2, 4, false}, {1, 1, 8, true}, {5, 1, 40, false}, {10, 1, 80, true}}, 0.1142f},
        GridCase {"MissingScale", 0, {1, 1000000000}, -1, 0, 72, 2, 250, {}, 0},
        GridCase {"NothingWithinBounds", 0, {1, 1}, -1, 0, 72, 1000, 1001, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridDivisions, KeepsAtMostTen)
{
    GridDivisions out;
    BuildGridDivisions(out, 0, {1, 1}, -3, 3, 72, 0.001f, 1e9f);
    ASSERT_EQ(out.fCount, 10);
    // The first decade's seven steps, then the second decade's from its smallest.
    EXPECT_EQ(out.fLevelRatio[0].fD, 8000);
    EXPECT_EQ(out.fLevelRatio[6].fD, 125);
    // Order holds within a decade only: 1/125 is followed by the smaller 1/800.
    EXPECT_EQ(out.fLevelRatio[7].fD, 800);
    EXPECT_EQ(out.fLevelRatio[9].fD, 200);
}

TEST(LongRatioQuotient, DividesTheSecondByTheFirst)
{
    const LongRatio q = LongRatioQuotient({1, 2}, {3, 4});
    // 3/4 over 1/2 is 6/4, stored reduced.
    EXPECT_EQ(q.fN, 3);
    EXPECT_EQ(q.fD, 2);
}

TEST(LongRatioQuotient, ReducesByTheDivisorOfTheFullProducts)
{
    // Both products are multiples of 2^32: their low halves are zero.
    const LongRatio q = LongRatioQuotient({327680, 65536}, {196608, 65536});
    EXPECT_EQ(q.fN, 3);
    EXPECT_EQ(q.fD, 5);
}

TEST(GreatestCommonDivisor, BinaryMethodOnMagnitudes)
{
    EXPECT_EQ(GreatestCommonDivisor32(0, 12), 1);
    EXPECT_EQ(GreatestCommonDivisor32(-12, 18), 6);
    // The magnitude of INT32_MIN is 2^31, which no int32_t holds. A zero operand, as above, gives
    // 1 and not the other number.
    EXPECT_EQ(GreatestCommonDivisor32(INT32_MIN, 1 << 20), 1 << 20);
    EXPECT_EQ(GreatestCommonDivisor(int64_t(3) << 40, int64_t(5) << 33), int64_t(1) << 33);
    EXPECT_EQ(GreatestCommonDivisorUnsigned(~uint64_t(0), 5), 5u);
}

} // namespace
