#pragma once

#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>

class CQLShape;
class Layer;

// Frame-selection commands.
enum : int16_t {
    kFrameDeselectCommand = 101, // only selected shapes take part
    kFrameSelectInsideCommand = 104, // the frame selects what lies inside it
    kFrameToggleCommand = 106,
    kFrameToggleTouchingCommand = 107, // the frame toggles what it touches
    kFrameSelectCommand = 108, // only unselected shapes take part
};

// The selection change of a frame over a list of shapes: decides which shapes to select,
// deselect and bring in line with their attached values (linked labels follow their
// partners), then changes the layer's selection once. Hidden shapes, members of containers
// and shapes with flag bit 8 take no part. Its lists are kept from one use to the next.
class FrameSelector {
public:
    void Apply(
        Layer* layer, int16_t cmd, CQLShape* const* shapes, uint64_t count, const CoordRect& frame);

private:
    TDynamicArray<CQLShape*> fToSelect;
    TDynamicArray<CQLShape*> fToDeselect;
    TDynamicArray<CQLShape*> fToToggle;
};
