#pragma once

#include "engine/geometry/CoordPoint.h"

// The circle through three points; false, with nothing written, when two of them coincide or
// all three lie on a line.
bool CircleFromThreePoints(CoordPoint& centre, float& radius, const CoordPoint& a,
    const CoordPoint& b, const CoordPoint& c);

// The circle through three points and the directions of a and c seen from its centre, ordered
// so that the counter-clockwise sweep from start to end passes through b.
bool ArcFromThreePoints(CoordPoint& centre, float& radius, float& startAngle, float& endAngle,
    const CoordPoint& a, const CoordPoint& b, const CoordPoint& c);

// Exchanges first and last when the counter-clockwise sweep from first to last misses middle;
// middle then holds the old first value.
void OrderAngleTriple(float& first, float& middle, float& last);

// Smooth Bezier handles at a vertex from its two neighbours.
void ComputeSmoothHandles(const CoordPoint& previous, const CoordPoint& vertex,
    const CoordPoint& next, CoordPoint& towardsPrevious, CoordPoint& towardsNext);
