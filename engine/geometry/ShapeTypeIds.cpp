/*
 * Classifies shape type ids by fixed ranges and maps the older dimension ids into the dimension
 * family, without keeping any state.
 */
#include "engine/geometry/ShapeTypeIds.h"

bool isLegacyShapeId(int typeId)
{
    return (typeId >= 81 && typeId <= 88) || typeId == 94 || typeId == 99;
}

// Every mapped id passes IsDimensionFamilyTypeId, while the fallback 0 passes none of the tests
// here.
int MapLegacyDimensionTypeId(int typeId)
{
    if (typeId >= 81 && typeId <= 88)
        return typeId - 16;
    if (typeId == 94)
        return 74;
    if (typeId == 99)
        return 79;
    return 0;
}

bool IsDimensionFamilyTypeId(int typeId)
{
    return (typeId >= 65 && typeId <= 76) || typeId == 79 || typeId == 90;
}

bool IsValueShapeTypeId(int typeId)
{
    return typeId == 74 || typeId == 75 || typeId == 79;
}

bool IsMetaPolyTypeId(int typeId)
{
    return typeId == 53;
}
