#pragma once

#include "engine/geometry/CoordRect.h"

#include <cstdint>

// What the drawing visitors hand to every shape's Redraw.
struct RedrawParams {
    enum : int32_t {
        kNormalMode = 0,
        kOutlineMode = 4, // grey drawing: no fills, pens in outline mode
    };

    // Set: a shape that can join a running outline adds its segments to the caller's path,
    // without beginning a path, moving to its first point or closing it.
    uint8_t fContinuePath = 0;
    // Set by the visitor before each shape is drawn.
    int32_t fMode = kNormalMode;
    // In the units of the layer being drawn; shapes outside it need not draw.
    CoordRect fUpdateRect;
    // In document units; the layer walk derives fUpdateRect from it.
    CoordRect fDocUpdateRect;
};
