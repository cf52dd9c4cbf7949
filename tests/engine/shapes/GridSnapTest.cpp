/*
 * Exercises snapping of points, lengths and distances to a grid whose step is numerator over
 * denominator. Grid() packs the step and an origin into the record that the snap functions take,
 * and each function changes its value in place through a pointer. The last test is separate and
 * checks the starting values of two parameter types.
 */
#include "engine/shapes/GridSnap.h"
#include "engine/shapes/SketcherBlocks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SnapGridRecord Grid(int32_t numerator, int32_t denominator, CoordPoint origin = {})
{
    SnapGridRecord record;
    record.fGrid.fUnused[0] = 77; // never read
    record.fGrid.fUnused[7] = 0xFF;
    record.fGrid.fNumerator = numerator;
    record.fGrid.fDenominator = denominator;
    record.fOrigin = origin;
    return record;
}

TEST(GridSnapTest, PointToGrid)
{
    struct Case {
        float in;
        float origin;
        int32_t a, b;
        float out;
    };
    // 7.3 at step 2.5 is 2.92 steps, which rounds to 3 and gives 7.5; 3.3 from origin 0.5 is 2.8
    // steps, which gives 0.5 + 3. An input of 4 with origin 10 comes out at the origin itself.
    const Case cases[] = {
        {2.5f, 0, 1, 1, 3}, // halves away from zero
        {-2.5f, 0, 1, 1, -3}, {2.4f, 0, 1, 1, 2}, {0, 0, 1, 1, 0},
        {4, 10, 1, 1, 10}, // below the origin
        {12.4f, 10, 1, 1, 12}, {12.6f, 10, 1, 1, 13}, {7.3f, 0, 5, 2, 7.5f}, // step 2.5
        {-6.2f, 0, 5, 2, -5}, {-12.4f, -10, 1, 1, -12},
        {3.3f, 0.5f, 1, 1, 3.5f}, // multiples counted from the origin
    };
    for (const Case& c : cases) {
        CoordPoint p(c.in, c.in);
        SnapPointToGrid(&p, Grid(c.a, c.b, CoordPoint(c.origin, c.origin)));
        EXPECT_FLOAT_EQ(p.h, c.out) << c.in << " origin " << c.origin;
        EXPECT_FLOAT_EQ(p.v, c.out) << c.in << " origin " << c.origin;
    }
}

TEST(GridSnapTest, EachAxisHasItsOwnOrigin)
{
    CoordPoint p(4.2f, 4.2f);
    SnapPointToGrid(&p, Grid(1, 1, CoordPoint(0, 10)));
    EXPECT_EQ(p, CoordPoint(4, 10));

    CoordPoint q(4.2f, -4.5f); // the resize record's grid: origin (0, 0)
    // Passing fGrid alone leaves out the record's origin of 10, so h is rounded from 0 and -4.5
    // becomes -5.
    SnapPointToGrid(&q, Grid(1, 1, CoordPoint(0, 10)).fGrid);
    EXPECT_EQ(q, CoordPoint(4, -5));
}

TEST(GridSnapTest, NoStepLeavesPointsAndLengthsAlone)
{
    // A zero in either half of the ratio means no step, and the exact comparisons demand that the
    // value is not altered at all.
    for (const SnapGridRecord& grid : {Grid(0, 1), Grid(1, 0), Grid(0, 0)}) {
        CoordPoint p(2.4f, -7.7f);
        SnapPointToGrid(&p, grid);
        EXPECT_EQ(p, CoordPoint(2.4f, -7.7f));
        float length = -3.3f;
        SnapLengthToGrid(&length, grid);
        EXPECT_EQ(length, -3.3f);
        CoordPoint q(5, 5);
        SnapPointDistanceToGrid(CoordPoint(), &q, grid);
        EXPECT_EQ(q, CoordPoint(5, 5));
    }
    SnapPointToGrid(nullptr, Grid(1, 1)); // no point, no harm
    SnapLengthToGrid(nullptr, Grid(1, 1));
}

TEST(GridSnapTest, LengthKeepsItsSign)
{
    struct Case {
        float in, out;
    };
    // 7.3 is 3.65 steps of 2 and becomes 8, 6.9 is 3.45 steps and becomes 6, and -1 is exactly
    // half a step and goes away from zero to -2.
    for (const Case& c :
        {Case {7.3f, 8}, Case {-7.3f, -8}, Case {6.9f, 6}, Case {-1, -2}, Case {0.9f, 0}}) {
        float length = c.in;
        SnapLengthToGrid(&length, Grid(2, 1, CoordPoint(100, 100))); // the origin is not used
        EXPECT_FLOAT_EQ(length, c.out) << c.in;
    }
}

TEST(GridSnapTest, DistanceAlongItsDirection)
{
    // The offset (-r, r) has length 7.3, which snaps to 8 while the direction stays, so each part
    // becomes 8 / sqrt(2) in size.
    const double r = 7.3 / std::sqrt(2.0);
    CoordPoint p(float(10 - r), float(10 + r)); // 45 degrees up and right of the anchor
    SnapPointDistanceToGrid(CoordPoint(10, 10), &p, Grid(2, 1));
    const double s = 8 / std::sqrt(2.0);
    EXPECT_NEAR(p.v, 10 - s, 1e-4);
    EXPECT_NEAR(p.h, 10 + s, 1e-4);

    CoordPoint down(0, 3.2f); // straight right: exact
    SnapPointDistanceToGrid(CoordPoint(), &down, Grid(1, 1));
    EXPECT_EQ(down, CoordPoint(0, 3));
}

TEST(GridSnapTest, HugeCoordinatesStayFinite)
{
    // With a step of 1/3, 3e38 amounts to 9e38 steps, more than a float can hold, so a quotient
    // kept in float would become infinite.
    CoordPoint p(3e38f, -3e38f);
    SnapPointToGrid(&p, Grid(1, 3));
    EXPECT_TRUE(std::isfinite(p.v));
    EXPECT_TRUE(std::isfinite(p.h));
}

TEST(GridSnapTest, NewBlocksStartEmpty)
{
    const LongLineSkPBlock block;
    EXPECT_EQ(block.fID, 0);
    EXPECT_EQ(block.fMethod, 0);
    EXPECT_EQ(block.fModifierKey, 0u);
    EXPECT_EQ(block.fExtent.top, 0);
    EXPECT_EQ(block.fExtent.right, 0);
    EXPECT_TRUE(block.fPenModel == PenModel());
    EXPECT_EQ(block.fFillModel.fFillType, 0);
    EXPECT_EQ(block.fAngleStep, 0);

    const ResizeFeedbackParams feedback;
    EXPECT_EQ(feedback.fHandle, -1);
    EXPECT_FALSE(feedback.ReportsThroughCallback());
}

} // namespace
