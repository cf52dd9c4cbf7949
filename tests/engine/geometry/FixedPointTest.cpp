/*
 * Checks conversions between floating point and 16.16 fixed point, the stored form of a vertex,
 * the tests on shape type numbers, and the guard object that switches the position mode for a
 * scope. The conversions differ in how they treat halves and fractions, so each rule has its own
 * cases. The mode is shared state read through a getter, so the last test has to leave it at 0.
 */
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/ShapeTypeIds.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/StoredDBPoint.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedPointTest, Helpers)
{
    Fixed f;
    MakeFixed(f, 0x00018000);
    EXPECT_EQ(f, 98304);

    float value = 3;
    MultiplyByFixed(value, 0x00018000);
    EXPECT_EQ(value, 4.5f);
    MultiplyByFixed(value, -0x00008000);
    EXPECT_EQ(value, -2.25f);

    Frac2FixInto(f, 0x40000000); // 1.0 in 2.30
    EXPECT_EQ(f, 0x00010000);
    Frac2FixInto(f, -0x20000000); // -0.5
    EXPECT_EQ(f, -0x00008000);
    // Going from 30 to 16 fraction bits drops 14 bits, so 0x2000 is exactly half of the last
    // remaining unit.
    EXPECT_EQ(Frac2Fix(0x2000), 1); // halves round up
    EXPECT_EQ(Frac2Fix(0x1FFF), 0);

    // The caller scales by 65536 and adds the 0.5; the function just cuts off the fraction. That
    // is why -16384 + 0.5 ends as -16383 below.
    SetFixedFromDouble(f, 1.5 * 65536 + 0.5);
    EXPECT_EQ(f, 98304);
    SetFixedFromDouble(f, -0.25 * 65536 + 0.5);
    EXPECT_EQ(f, -16383);
    SetFixedFromDouble(f, 1e12);
    // Values too large for 32 bits stop at the limit instead of wrapping round.
    EXPECT_EQ(f, INT32_MAX);

    CoordPoint p;
    FixedPointToCoordPoint(p, FixedPoint {0x00018000, -0x00008000});
    EXPECT_EQ(p, CoordPoint(1.5f, -0.5f));
}

TEST(FixedPointTest, StoredVertexRoundsHalvesAwayFromZero)
{
    const StoredDBPoint stored(DBPoint(CoordPoint(1.25f, -2.5f), 0x181, 3));
    EXPECT_EQ(stored.fFlags, 1);
    // The single value 0x181 is stored as two fields, 1 and 0x81.
    EXPECT_EQ(stored.fType, 0x81);
    EXPECT_EQ(stored.fV, 0x00014000);
    EXPECT_EQ(stored.fH, int32_t(0xFFFD8000));

    const float half = 0.5f / 65536;
    EXPECT_EQ(StoredDBPoint(DBPoint(CoordPoint(half, -half), 0, 0)).fV, 1);
    // Here -0.5 of a unit becomes -1, so positive and negative coordinates round symmetrically.
    EXPECT_EQ(StoredDBPoint(DBPoint(CoordPoint(half, -half), 0, 0)).fH, -1);

    const StoredDBPoint empty;
    EXPECT_EQ(empty.fFlags, 0);
    EXPECT_EQ(empty.fV, 0);
    EXPECT_EQ(StoredDBPoint(DBPoint(CoordPoint(1e9f, -1e9f), 0, 0)).fV, INT32_MAX);
}

TEST(FixedPointTest, ShapeTypeIds)
{
    for (int id : {81, 88, 94, 99})
        EXPECT_TRUE(isLegacyShapeId(id)) << id;
    for (int id : {80, 89, 93, 95, 98, 100})
        EXPECT_FALSE(isLegacyShapeId(id)) << id;
    // Numbers 81 to 88 move down by 16, while 94 and 99 move down by 20. A result of 0 means there
    // is no mapping, also for 65, which is already a new number.
    EXPECT_EQ(MapLegacyDimensionTypeId(81), 65);
    EXPECT_EQ(MapLegacyDimensionTypeId(88), 72);
    EXPECT_EQ(MapLegacyDimensionTypeId(94), 74);
    EXPECT_EQ(MapLegacyDimensionTypeId(99), 79);
    EXPECT_EQ(MapLegacyDimensionTypeId(89), 0);
    EXPECT_EQ(MapLegacyDimensionTypeId(65), 0);

    for (int id : {65, 70, 76, 79, 90})
        EXPECT_TRUE(IsDimensionFamilyTypeId(id)) << id;
    for (int id : {64, 77, 78, 80, 89, 91})
        EXPECT_FALSE(IsDimensionFamilyTypeId(id)) << id;
    EXPECT_TRUE(IsValueShapeTypeId(74));
    EXPECT_TRUE(IsValueShapeTypeId(75));
    EXPECT_TRUE(IsValueShapeTypeId(79));
    EXPECT_FALSE(IsValueShapeTypeId(76));
    EXPECT_TRUE(IsMetaPolyTypeId(53));
    EXPECT_FALSE(IsMetaPolyTypeId(51));
}

TEST(FixedPointTest, ModeSaversNest)
{
    ASSERT_EQ(GetShapePositionMode(), 0);
    {
        LinkedPointModeSaver outer;
        EXPECT_EQ(GetShapePositionMode(), 1);
        {
            LinkedPointModeSaver inner;
            EXPECT_EQ(GetShapePositionMode(), 1);
        }
        // The inner saver puts back the 1 it found, not 0, so the outer scope keeps its mode.
        EXPECT_EQ(GetShapePositionMode(), 1);
    }
    EXPECT_EQ(GetShapePositionMode(), 0);

    // Starting from 1 tells restoring the earlier mode apart from simply resetting it to 0.
    SetShapePositionMode(1);
    {
        LinkedPointModeSaver saver;
    }
    EXPECT_EQ(GetShapePositionMode(), 1);
    // Puts the mode back by hand, since no saver covers the call above and the check at the start
    // of this test expects 0.
    SetShapePositionMode(0);
}

} // namespace
