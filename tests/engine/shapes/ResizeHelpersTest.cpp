/*
 * Tests how a dragged handle or typed values turn into a new box, and how that box is applied to a
 * container. ComputeResizeRect works on a single shape's box and its angle, ComputeResizeTransform
 * on a container's box. ResizeShapeByMap applies a stored handle and offset to the members, and
 * ApplyResizeParamsByMap fills in such a record from typed values. Handles run clockwise from 1 at
 * the top to 8 at the top left; points are v before h, boxes top, left, bottom, right.
 */
#include "ShapeTestSupport.h"

#include "engine/actions/MapAction.h"
#include "engine/shapes/ResizeHelpers.h"

#include <cmath>

using namespace shape_test;

namespace {

TEST(ResizeHelpersTest, BoxShapeHandles)
{
    struct Case {
        const char* what;
        int handle;
        CoordPoint offset;
        bool symmetric, proportional;
        float angle;
        CoordRect expected;
    };
    // The box spans (0, 0) to (100, 100) unless the case says otherwise.
    const Case cases[] = {
        {"right side", 3, {5, 7}, false, false, 0, {0, 0, 100, 107}},
        {"top-left, symmetric", 8, {2, 3}, true, false, 0, {2, 3, 98, 97}},
        {"bottom-right, symmetric", 4, {10, 10}, true, false, 0, {-10, -10, 110, 110}},
        {"unknown handle acts as the top", 12, {5, 5}, false, false, 0, {5, 0, 100, 100}},
        {"proportional, the width follows the height", 4, {10, 50}, false, true, 0,
            {0, 0, 110, 110}},
        {"proportional, shrinking", 4, {-50, -10}, false, true, 0, {0, 0, 50, 50}},
        {"proportional, top-left", 8, {-10, -50}, false, true, 0, {-10, -10, 100, 100}},
        {"proportional side handles move freely", 3, {10, 50}, false, true, 0, {0, 0, 100, 150}},
        {"proportional and symmetric", 2, {-10, 10}, true, true, 0, {-10, -10, 110, 110}},
        {"a turned box takes the drag in its own frame", 5, {0, 10}, false, false, 90,
            {0, 0, 110, 100}},
        {"past the opposite side it is normalised", 7, {0, 130}, false, false, 0,
            {0, 100, 100, 130}},
    };
    // A symmetric drag moves the opposite side by the same amount the other way: (2, 3) at the top
    // left takes the far corner from (100, 100) to (98, 97). In the proportional case (10, 50) the
    // height becomes 110 and sets the width, so the 50 has no effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointsShape shape;
        shape.fAngle = c.angle;
        CoordRect out;
        // The corners go in bottom right first, while the expected boxes are still in normal
        // order.
        ComputeResizeRect(&out, &shape, c.handle, c.offset, CoordPoint(100, 100), CoordPoint(0, 0),
            c.symmetric, c.proportional, false);
        // Compared side by side with a tolerance, since a turned box goes through sines and
        // cosines.
        EXPECT_FLOAT_EQ(out.top, c.expected.top);
        EXPECT_FLOAT_EQ(out.left, c.expected.left);
        EXPECT_FLOAT_EQ(out.bottom, c.expected.bottom);
        EXPECT_FLOAT_EQ(out.right, c.expected.right);
    }
}

TEST(ResizeHelpersTest, ProportionsOfAFlatBoxAreLeftAlone)
{
    // A box without height keeps no proportions (instead of dividing by zero).
    PointsShape shape;
    CoordRect out;
    ComputeResizeRect(&out, &shape, 4, CoordPoint(5, 10), CoordPoint(0, 0), CoordPoint(0, 100),
        false, true, false);
    // Moves as a free drag would: the bottom from 0 to 5 and the right side from 100 to 110.
    EXPECT_EQ(out, CoordRect(0, 0, 5, 110));
    ComputeResizeRect(
        &out, &shape, 2, CoordPoint(5, 10), CoordPoint(0, 0), CoordPoint(0, 0), true, true, false);
    // With no size in either direction, the test asks only for finite sides.
    EXPECT_TRUE(std::isfinite(out.top) && std::isfinite(out.left) && std::isfinite(out.bottom)
        && std::isfinite(out.right));
}

TEST(ResizeHelpersTest, RotateCornersTurnsTheBoxIntoItsFrame)
{
    PointsShape shape;
    shape.fAngle = 90;
    CoordRect out;
    // A 20 x 10 box (v by h) turned by a quarter is 10 x 20 in its own frame.
    ComputeResizeRect(
        &out, &shape, 1, CoordPoint(), CoordPoint(0, 0), CoordPoint(20, 10), false, false, true);
    // The offset is zero, so the change comes from the last argument alone, which asks for the
    // corners to be turned by the shape's angle.
    EXPECT_NEAR(out.Height(), 10, 1e-4);
    EXPECT_NEAR(out.Width(), 20, 1e-4);
}

TEST(ResizeHelpersTest, ContainerHandles)
{
    struct Case {
        int handle;
        CoordPoint offset;
        bool proportional;
        CoordRect expected;
    };
    const CoordRect box(0, 0, 100, 100);
    // Proportional container drags apply the larger outward change to both directions: (10, 0)
    // grows both by 10, and (-50, -10) shrinks both by 10 to 90. ComputeResizeRect differs, as
    // there the height decides. Handle 9 changes nothing here, whereas an unknown handle acts as
    // the top there.
    const Case cases[] = {
        {4, {10, 0}, true, {0, 0, 110, 110}}, // straight down: grows both ways
        {4, {-10, 0}, true, {0, 0, 100, 100}}, // straight up: unchanged
        {4, {-10, -1}, true, {0, 0, 99, 99}}, {4, {-50, -10}, true, {0, 0, 90, 90}},
        {2, {-10, 10}, true, {-10, 0, 100, 110}}, {8, {10, 10}, true, {10, 10, 100, 100}},
        {3, {10, 10}, true, {0, 0, 100, 100}}, // sides keep no proportions: nothing moves
        {3, {10, 10}, false, {0, 0, 100, 110}}, {6, {10, 10}, false, {0, 10, 110, 100}},
        {9, {10, 10}, false, {0, 0, 100, 100}},
        {7, {0, 100}, false, {0, 0, 100, 100}}, // width 0: the old box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "handle " << c.handle << " by " << c.offset.v << ", " << c.offset.h);
        CoordRect out;
        // No container is needed as long as a box is passed in.
        ComputeResizeTransform(nullptr, c.handle, c.offset, &box, &out, true, c.proportional);
        EXPECT_EQ(out, c.expected);
    }
    // Without a box the shape's extents serve; a flat one keeps no proportions.
    TestContainer flat;
    flat.fExtent = CoordRect(0, 0, 0, 50);
    CoordRect out;
    ComputeResizeTransform(&flat, 4, CoordPoint(5, 5), nullptr, &out, true, true);
    EXPECT_EQ(out, flat.fExtent);
}

TEST(ResizeHelpersTest, ContainerResizeMapsForwardBackAndForward)
{
    TestContainer group;
    PointsShape a({{0, 0}, {50, 50}}), b({{50, 50}, {100, 100}});
    group.fMembers = {&a, &b};
    group.fDatum = CoordPoint(100, 100);
    ResizeParams record;
    record.fHandle = 4;
    record.fOffset = CoordPoint(100, 100);
    record.fConstrain = 1; // Shift: no proportions, unsigned mapping

    // The box grows from 100 to 200 each way, a factor of 2, which takes a's corner (50, 50) to
    // (100, 100) and moves the datum along.
    ResizeShapeByMap(&group, &record);
    EXPECT_EQ(record.fCachedShape, &group);
    EXPECT_EQ(b.GetShapePoint(1), CoordPoint(200, 200));
    EXPECT_EQ(a.GetShapePoint(1), CoordPoint(100, 100));
    EXPECT_EQ(group.GetDatum(), CoordPoint(200, 200));

    // The function takes no direction. The record keeps the state between calls, so each further
    // call with the same record reverses the one before.
    ResizeShapeByMap(&group, &record); // undo
    EXPECT_EQ(b.GetShapePoint(1), CoordPoint(100, 100));
    EXPECT_EQ(group.GetDatum(), CoordPoint(100, 100));
    ResizeShapeByMap(&group, &record); // redo
    EXPECT_EQ(b.GetShapePoint(1), CoordPoint(200, 200));
}

TEST(ResizeHelpersTest, TypedValuesBecomeAHandleDrag)
{
    TestContainer group;
    PointsShape member({{0, 0}, {40, 80}});
    group.fMembers = {&member};
    struct Case {
        int handle;
        TypedResizeValues values;
        bool result;
        int expectHandle;
        CoordPoint expectOffset;
        bool constrained;
    };
    // Typed points are horizontal first, so this is h 10 and v 20. The absolute point (15, 30) is
    // then 5 across and 10 down from it, which gives the offset (10, 5).
    const DoublePoint current {10, 20};
    // Percentages refer to the member's extents of 40 by 80: 50 % more is (20, 40), with the sign
    // turned outwards for top and left handles. Results without any size left are refused.
    const Case cases[] = {
        {4, {{0, 0}, 0, true}, false, 4, {}, false}, // absolute 0 %
        {4, {{0, 0}, -100, false}, false, 4, {}, false}, // relative -100 %
        {4, {{0, 0}, 150, true}, true, 4, {20, 40}, false}, // absolute 150 %: half again
        {-1, {{0, 0}, 50, false}, true, 4, {20, 40}, false}, // relative 50 %; -1 is 4
        {8, {{0, 0}, 50, false}, true, 8, {-20, -40}, false},
        {1, {{0, 0}, 50, false}, true, 1, {-20, 0}, false},
        {3, {{0, 0}, 50, false}, true, 3, {0, 40}, false},
        {4, {{15, 30}, 100, true}, true, 4, {10, 5}, true}, // 100 %: the point moves the handle
        {6, {{15, 30}, 0, false}, true, 6, {30, -15}, true}, // relative: the typed point itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << " at " << c.values.fPercent);
        ResizeParams record;
        record.fHandle = int16_t(c.handle);
        EXPECT_EQ(ApplyResizeParamsByMap(&group, &record, current, c.values), c.result);
        // After a refusal the contents of the record are not checked.
        if (!c.result)
            continue;
        EXPECT_EQ(record.fHandle, c.expectHandle);
        EXPECT_EQ(record.fOffset, c.expectOffset);
        // A typed point sets each direction by itself, so proportions must be switched off; a
        // percentage leaves the flag at zero.
        EXPECT_EQ(record.fConstrain != 0, c.constrained);
    }
}

TEST(ResizeHelpersTest, OffsetPointPolar)
{
    const CoordPoint p(10, 10), q(1, 1);
    // Each of the three calls with a null pointer must leave this start value untouched.
    CoordPoint out(7, 7);
    OffsetPointPolar(&out, nullptr, &q, 5, 0);
    OffsetPointPolar(&out, &p, nullptr, 5, 0);
    OffsetPointPolar(nullptr, &p, &q, 5, 0);
    EXPECT_EQ(out, CoordPoint(7, 7));
    OffsetPointPolar(&out, &p, &q, 5, 0); // direction 0 points right
    // Five to the right of p is (10, 15), and q is subtracted from that.
    EXPECT_EQ(out, CoordPoint(9, 14));
}

} // namespace
