#pragma once

#include "engine/geometry/CoordPoint.h"

#include <vector>

// The 3m + 1 curve points of a poly-spline built on polygon vertices: m = n segments when
// closed, n - 2 when open, each segment bending at one vertex. Empty for fewer than three
// vertices.
std::vector<CoordPoint> PolySplinePoints(const std::vector<CoordPoint>& vertices, bool closed);

// The curve points of a free spline through vertices (n - 1 segments when open, n when
// closed) with only the on-curve points (every third) set; the control points between are
// left for the spline to compute. Empty for fewer than three vertices.
std::vector<CoordPoint> FreeSplineOnCurvePoints(
    const std::vector<CoordPoint>& vertices, bool closed);
