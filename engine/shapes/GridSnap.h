#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/ResizeHelpers.h"

#include <cstdint>

// The frame's grid record: the snap grid of a resize record (a ratio pair the snapping does
// not read, then the step as numerator / denominator) followed by the grid's origin. A zero
// numerator or denominator means no grid.
struct SnapGridRecord {
    SnapGrid fGrid;
    CoordPoint fOrigin;
};

inline bool GridHasStep(const SnapGrid& grid)
{
    return grid.fNumerator != 0 && grid.fDenominator != 0;
}

// Each coordinate (h first, then v) to the nearest multiple of the step from the origin,
// halves away from zero; a coordinate whose magnitude is below the origin becomes the origin.
void SnapPointToGrid(CoordPoint* point, const SnapGridRecord& grid);
// The same with the origin at (0, 0).
void SnapPointToGrid(CoordPoint* point, const SnapGrid& grid);
// The magnitude to the nearest multiple of the step (origin 0), the sign kept.
void SnapLengthToGrid(float* length, const SnapGrid& grid);
void SnapLengthToGrid(float* length, const SnapGridRecord& grid);
// Keeps the direction from the anchor and snaps the distance with SnapLengthToGrid.
void SnapPointDistanceToGrid(
    const CoordPoint& anchor, CoordPoint* point, const SnapGridRecord& grid);
