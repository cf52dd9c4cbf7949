#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordPoint.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// One entry of a drag's per-shape table: the offset of a top-level shape.
struct DragOffsetEntry {
    CQLShape* fShape = nullptr;
    CoordPoint fOffset;
};

// Moves shapes by an offset, or each top-level shape by its own offset from the table.
class DragAction : public DestructiveAction {
public:
    DragAction(Layer* layer, const CoordPoint& offset);

    int ApplyToShape(CQLShape* shape) override;

    // Adds or replaces the offset of a top-level shape.
    void SetShapeOffset(CQLShape* shape, const CoordPoint& offset);
    // The offset the shape moves by: its top owner's entry when the table is in use.
    CoordPoint OffsetFor(CQLShape* shape);
    // Turns every offset round (the table's, or the single one when the table is empty).
    void NegateOffsets();

    CoordPoint fOffset;
    uint8_t fLabelDrag = 0; // the drag grabbed an area or perimeter value
    uint8_t fShiftDown = 0; // Shift was held when the drag began
    std::vector<DragOffsetEntry> fShapeOffsets;

private:
    std::unordered_map<const CQLShape*, size_t> fIndex; // shape → entry
};
