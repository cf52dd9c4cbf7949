/*
 * Rounds points and lengths to a grid whose step is numerator / denominator. Points go through
 * SnapCoordinate, one coordinate at a time, and lengths through SnapLengthToGrid; both leave the
 * value alone when GridHasStep finds no step, which also prevents a division by zero.
 */
#include "engine/shapes/GridSnap.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"

#include <cmath>

namespace {
float SnapCoordinate(float c, float origin, double numerator, double denominator)
{
    if (origin > std::fabs(c))
        return origin;
    const double steps = double(c - origin) * denominator / numerator;
    // Adding a half away from zero before truncating rounds to the nearest step. With origin 0 and
    // step 1/4, 0.3 is 1.2 steps and gives 0.25; -0.375 is -1.5 steps and gives -0.5.
    const double n = std::trunc(c > 0 ? steps + 0.5 : steps - 0.5);
    return float(origin + n * numerator / denominator);
}
} // namespace

void SnapPointToGrid(CoordPoint* point, const SnapGridRecord& record)
{
    const SnapGrid& grid = record.fGrid;
    if (!point || !GridHasStep(grid))
        return;
    const double a = grid.fNumerator;
    const double b = grid.fDenominator;
    point->h = SnapCoordinate(point->h, record.fOrigin.h, a, b);
    point->v = SnapCoordinate(point->v, record.fOrigin.v, a, b);
}

void SnapPointToGrid(CoordPoint* point, const SnapGrid& grid)
{
    SnapPointToGrid(point, SnapGridRecord {grid, CoordPoint()});
}

void SnapLengthToGrid(float* length, const SnapGrid& grid)
{
    if (!length || !GridHasStep(grid))
        return;
    const double a = grid.fNumerator;
    const double b = grid.fDenominator;
    const double magnitude = std::trunc(std::fabs(double(*length)) * b / a + 0.5) * a / b;
    *length = float(std::signbit(*length) ? -magnitude : magnitude);
}

void SnapLengthToGrid(float* length, const SnapGridRecord& record)
{
    // A length is a difference of positions, so the origin plays no part.
    SnapLengthToGrid(length, record.fGrid);
}

void SnapPointDistanceToGrid(
    const CoordPoint& anchor, CoordPoint* point, const SnapGridRecord& grid)
{
    if (!point || !GridHasStep(grid.fGrid))
        return;
    const CoordPoint d = *point - anchor;
    const float angle = PointAngle(d);
    float length = PointLength(d);
    // A distance under half a step becomes 0 and puts the point on the anchor: 4 with a step of
    // 10.
    SnapLengthToGrid(&length, grid);
    point->h = float(anchor.h + AngleCos(angle) * length);
    point->v = float(anchor.v + AngleSin(angle) * length);
}
