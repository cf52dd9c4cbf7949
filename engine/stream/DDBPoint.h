#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

// A vertex as it travels on streams: 32 bytes.
struct DDBPoint {
    DCoordPoint fPoint;
    int32_t fReserved1 = 0;
    uint8_t fType = 0;
    uint8_t fFlags = 0;
    int16_t fReserved2 = 0;
};
