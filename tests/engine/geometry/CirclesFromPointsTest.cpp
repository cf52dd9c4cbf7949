/*
 * Checks the construction of circles and arcs through three points, the ordering of an arc's
 * angles, and the handles that make a curve pass smoothly through a vertex. Points are (v, h) with
 * v growing down the page, and angles run counter-clockwise from the right. Failing input is
 * covered along with good input: the circle and arc functions return false for points on one line,
 * and their outputs are then checked to be untouched.
 */
#include "engine/geometry/CirclesFromPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CircleFromThreePoints, CentreAndRadius)
{
    // The first three rows are one right triangle in different orders. Its centre is the middle of
    // the longest side, (5, 5), and its radius is the square root of 50.
    struct Case {
        CoordPoint a, b, c;
        bool found;
        CoordPoint centre;
        float radius;
    } cases[] = {
        {{0, 0}, {0, 10}, {10, 0}, true, {5, 5}, 7.0710678f},
        // Each bisector form in each position.
        {{10, 0}, {0, 0}, {0, 10}, true, {5, 5}, 7.0710678f},
        {{0, 10}, {10, 0}, {0, 0}, true, {5, 5}, 7.0710678f},
        {{-3, 4}, {3, 4}, {5, 0}, true, {0, 0}, 5},
        // Coincident points.
        {{1, 1}, {1, 1}, {2, 5}, false, {}, 0},
        {{1, 1}, {2, 5}, {1, 1}, false, {}, 0},
        {{2, 5}, {1, 1}, {1, 1}, false, {}, 0},
        // Collinear: equal slopes, and two bisectors of the form h = constant.
        {{0, 0}, {1, 1}, {3, 3}, false, {}, 0},
        {{0, 0}, {0, 1}, {0, 2}, false, {}, 0},
    };
    for (const Case& c : cases) {
        // The -99 values are markers: if they are still there after a failed call, the function
        // did not write to its outputs.
        CoordPoint centre(-99, -99);
        float radius = -99;
        EXPECT_EQ(CircleFromThreePoints(centre, radius, c.a, c.b, c.c), c.found);
        if (c.found) {
            EXPECT_FLOAT_EQ(centre.v, c.centre.v);
            EXPECT_FLOAT_EQ(centre.h, c.centre.h);
            EXPECT_FLOAT_EQ(radius, c.radius);
        } else {
            EXPECT_EQ(centre.v, -99);
            EXPECT_EQ(radius, -99);
        }
    }
}

TEST(ArcFromThreePoints, SweepPassesThroughTheMiddlePoint)
{
    // The end points stay the same, right then left, and the middle point alone decides the arc.
    // Counter-clockwise from 0 to 180 passes the top; to pass the bottom the arc must start at
    // 180, so the ends change places.
    struct Case {
        CoordPoint b;
        float start, end;
    } cases[] = {
        {{-10, 0}, 0, 180}, // above
        {{10, 0}, 180, 0}, // below
    };
    for (const Case& c : cases) {
        CoordPoint centre;
        float radius, start, end;
        ASSERT_TRUE(ArcFromThreePoints(
            centre, radius, start, end, CoordPoint(0, 10), c.b, CoordPoint(0, -10)));
        EXPECT_NEAR(centre.v, 0, 1e-5);
        EXPECT_NEAR(centre.h, 0, 1e-5);
        EXPECT_FLOAT_EQ(radius, 10);
        EXPECT_NEAR(start, c.start, 1e-4);
        EXPECT_NEAR(end, c.end, 1e-4);
    }
    CoordPoint centre(7, 7);
    float radius = 1, start = 2, end = 3;
    EXPECT_FALSE(ArcFromThreePoints(
        centre, radius, start, end, CoordPoint(0, 0), CoordPoint(0, 1), CoordPoint(0, 2)));
    // The start angle keeps its earlier value because the three points lie on one line.
    EXPECT_EQ(start, 2);
}

TEST(OrderAngleTriple, ExchangesEndsWhenTheSweepMissesTheMiddle)
{
    // Sweeps run upwards from first to last and may cross zero: 300 to 60 contains 0 and stays as
    // it is. 0 to 180 misses 270, so the ends are exchanged. The middle then does not keep its
    // value but takes the old first angle, which is also the new last one.
    struct Case {
        float first, middle, last;
        float outFirst, outMiddle, outLast;
    } cases[] = {
        {0, 90, 180, 0, 90, 180},
        {0, 270, 180, 180, 0, 0},
        {300, 0, 60, 300, 0, 60},
        {300, 180, 60, 60, 300, 300},
    };
    for (const Case& c : cases) {
        float first = c.first, middle = c.middle, last = c.last;
        OrderAngleTriple(first, middle, last);
        EXPECT_EQ(first, c.outFirst);
        EXPECT_EQ(middle, c.outMiddle);
        EXPECT_EQ(last, c.outLast);
    }
}

TEST(ComputeSmoothHandles, StraightRunKeepsHandlesOnTheLine)
{
    CoordPoint towardsPrevious, towardsNext;
    ComputeSmoothHandles(
        CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(0, 30), towardsPrevious, towardsNext);
    EXPECT_FLOAT_EQ(towardsPrevious.v, 0);
    // A handle is 0.39 times the distance to its neighbour plus 0.5. The distances here are 10 and
    // 20, so the lengths are 4.4 and 8.3 and the handles end at 5.6 and 18.3.
    EXPECT_FLOAT_EQ(towardsPrevious.h, 10 - (0.39f * 10 + 0.5f));
    EXPECT_FLOAT_EQ(towardsNext.v, 0);
    EXPECT_FLOAT_EQ(towardsNext.h, 10 + (0.39f * 20 + 0.5f));
}

TEST(ComputeSmoothHandles, HandlesAreTangentAtACorner)
{
    // Neighbours above and to the right: the tangent runs along the other diagonal.
    CoordPoint towardsPrevious, towardsNext;
    ComputeSmoothHandles(
        CoordPoint(-10, 0), CoordPoint(0, 0), CoordPoint(0, 10), towardsPrevious, towardsNext);
    const float length = 0.39f * 10 + 0.5f;
    const float d = length / std::sqrt(2.0f);
    // Each handle leans to its own neighbour's side: the one towards the upper neighbour goes up
    // and left, the other down and right. With length 4.4 each coordinate moves by about 3.11.
    EXPECT_NEAR(towardsPrevious.v, -d, 1e-5);
    EXPECT_NEAR(towardsPrevious.h, -d, 1e-5);
    EXPECT_NEAR(towardsNext.v, d, 1e-5);
    EXPECT_NEAR(towardsNext.h, d, 1e-5);
}

TEST(ComputeSmoothHandles, CoincidentNeighbours)
{
    CoordPoint towardsPrevious, towardsNext;
    // The previous point on the vertex: the incoming handle points straight away from next,
    // also when next lies to the right, where the angle of the missing direction (0) matches.
    ComputeSmoothHandles(
        CoordPoint(5, 5), CoordPoint(5, 5), CoordPoint(5, 15), towardsPrevious, towardsNext);
    EXPECT_NEAR(towardsPrevious.v, 5, 1e-5);
    // At distance 0 just the constant 0.5 of the length is left, so the handle ends at 5 - 0.5.
    EXPECT_NEAR(towardsPrevious.h, 4.5f, 1e-5);
    EXPECT_NEAR(towardsNext.v, 5, 1e-5);
    EXPECT_NEAR(towardsNext.h, 5 + 0.39f * 10 + 0.5f, 1e-5);
    ComputeSmoothHandles(
        CoordPoint(5, 5), CoordPoint(5, 5), CoordPoint(15, 5), towardsPrevious, towardsNext);
    // With next straight below, the short handle must point straight up, which shows that its
    // direction follows next and is not fixed.
    EXPECT_NEAR(towardsPrevious.v, 4.5f, 1e-5);
    EXPECT_NEAR(towardsPrevious.h, 5, 1e-5);

    // Both neighbours in one direction: the handles are exchanged after their choice.
    ComputeSmoothHandles(
        CoordPoint(0, 10), CoordPoint(0, 0), CoordPoint(0, 20), towardsPrevious, towardsNext);
    // The lengths move with the handles: the one towards the previous point has length 8.3, from
    // the distance 20 to the next point, and the other has 4.4.
    EXPECT_NEAR(towardsPrevious.v, -(0.39f * 20 + 0.5f), 1e-5);
    EXPECT_NEAR(towardsPrevious.h, 0, 1e-5);
    EXPECT_NEAR(towardsNext.v, 0.39f * 10 + 0.5f, 1e-5);
    EXPECT_NEAR(towardsNext.h, 0, 1e-5);
}

} // namespace
