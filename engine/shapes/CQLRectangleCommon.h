#pragma once

#include "engine/shapes/CQLRectangularShape.h"
#include "engine/shapes/DBPoint.h"

// A box kept as four corner vertices: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
// as made; after turning, flipping or mapping opposite corners are still 0 and 2, 1 and 3.
// Box handles 1 to 8 run clockwise from the midpoint of edge 0-1; even ones are corners.
class CQLRectangleCommon : public CQLRectangularShape {
public:
    CQLRectangleCommon() = default;
    // Unlinked: each corner a copy at its current position without its link.
    CQLRectangleCommon(const CQLRectangleCommon& other, bool unlinked);
    CQLRectangleCommon(LStream* stream, int type);
    CQLRectangleCommon(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    // Turns the four corners; the box's centre is the rotation centre.
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;

    // The corners' current positions.
    CoordPoint Corner(int i) const { return fCorners[i & 3].GetCoordPoint(); }
    // The corners mapped as the action maps: one by one for an angle off the right angles,
    // else as the box they span (snapped back to a box when unrotated).
    void MapCorners(MapAction* action);

    DBPoint fCorners[4];
};
