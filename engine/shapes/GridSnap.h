#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

// The snap grid of the frame and of resize records: a ratio pair that the snapping does not
// read, the grid step as the fraction numerator / denominator, and the grid's origin. A zero
// numerator or denominator means no grid.
struct SnapGrid {
    int32_t fRatio[2] = {0, 0};
    int32_t fStepNumerator = 0;
    int32_t fStepDenominator = 0;
    CoordPoint fOrigin;

    bool HasStep() const { return fStepNumerator != 0 && fStepDenominator != 0; }
};

// Each coordinate (h first, then v) to the nearest multiple of the step from the origin,
// halves away from zero; a coordinate whose magnitude is below the origin becomes the origin.
void SnapPointToGrid(CoordPoint* point, const SnapGrid& grid);
// The magnitude to the nearest multiple of the step (origin 0), the sign kept.
void SnapLengthToGrid(float* length, const SnapGrid& grid);
// Keeps the direction from the anchor and snaps the distance with SnapLengthToGrid.
void SnapPointDistanceToGrid(const CoordPoint& anchor, CoordPoint* point, const SnapGrid& grid);
