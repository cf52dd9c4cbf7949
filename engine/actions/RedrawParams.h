#pragma once

#include "engine/geometry/CoordRect.h"

#include <cstdint>

// What the drawing visitors hand to every shape's Redraw.
struct RedrawParams {
    enum : int32_t {
        kOutlineMode = 4, // grey drawing: no fills, pens in outline mode
    };

    // Set: a shape that can join a running outline adds its segments to the caller's path,
    // without beginning a path, moving to its first point or closing it.
    uint8_t fContinuePath = 0;
    int32_t fMode = 0;
    // Shapes outside it need not draw.
    CoordRect fUpdateRect;
};
