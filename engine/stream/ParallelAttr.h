#pragma once

#include "engine/stream/FillModel.h"

#include <cstdint>

// The band of parallel lines and walls: its fill, width and style bytes. 44 bytes on a stream.
struct ParallelAttr {
    FillModel fFillModel;
    double fWidth = 0;
    int8_t fAlignment = 0;
    int8_t fEndCaps = 0;
    int8_t fCorner = 0;
    int8_t fExtraFlags = 0;
    int32_t fReserved = 0;
};
