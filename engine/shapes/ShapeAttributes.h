#pragma once

#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"

#include <cstdint>

// A snapshot of a shape's attributes, as the attribute transfer and its undo take it.
// Constructed all zero.
struct ShapeAttributes {
    PenModel fPenModel;
    int32_t fPenStyle;
    FillModel fFillModel;
    ParallelAttr fParallelAttr;
    uint8_t fMixed; // set when the attributes came from several shapes that differ
    uint8_t fSkip; // set on an entry taken for a locked or missing shape
    uint8_t fHasParallelAttr; // set when fParallelAttr came from a band or a wall

    ShapeAttributes();
};
