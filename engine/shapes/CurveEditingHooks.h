#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>
#include <vector>

class CQLShape;

// The curve side of the conversions between polygons and splines.

// A new free spline (12) or poly-spline (14) with the source's attributes, the curve points
// and the vertices after them; null for other types or too few points.
CQLShape* MakeSplineShape(CQLShape* source, int32_t type, bool closed,
    const std::vector<CoordPoint>& points, const std::vector<CoordPoint>& vertices);
// The on-curve points of a free spline (n + 1 when open, n when closed); false for others.
bool FreeSplineOnCurveVertices(CQLShape* shape, std::vector<CoordPoint>* vertices, bool* closed);
// The vertices a free spline or poly-spline keeps after its curve, its segment count and
// whether it is closed; false for other shapes.
bool SplineStoredVertices(
    CQLShape* shape, std::vector<CoordPoint>* vertices, long* segments, bool* closed);
