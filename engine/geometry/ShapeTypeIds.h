#pragma once

// Tests and mappings of shape type ids.

// The older dimension ids: 81 to 88, 94 and 99.
bool isLegacyShapeId(int typeId);
// 81 to 88 become 65 to 72, 94 becomes 74, 99 becomes 79; any other id gives 0.
int MapLegacyDimensionTypeId(int typeId);
// The dimension family with area, perimeter and dimension strings: 65 to 76, 79 and 90.
bool IsDimensionFamilyTypeId(int typeId);
// Area, perimeter and dimension string: 74, 75 and 79.
bool IsValueShapeTypeId(int typeId);
bool IsMetaPolyTypeId(int typeId);
