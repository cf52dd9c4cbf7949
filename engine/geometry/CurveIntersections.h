#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstddef>

// Intersections of an infinite line with an ellipse centred at the origin (radii.v the
// vertical, radii.h the horizontal semi-axis). Returns 0, 1 or 2 points.
int IntersectLineWithEllipse(
    const CoordPoint& radii, const CoordPoint line[2], CoordPoint points[2]);

// Intersections of a cubic Bezier curve with an infinite line, for 0 <= t <= 1 (0 to 3).
int IntersectBezierWithLine(
    const DPoint curve[4], const DPoint line[2], DPoint points[3], float t[3]);

// Intersections of two cubic Bezier curves by recursive subdivision, with the parameters on
// either curve. At most capacity results are stored (and no more than 255).
int IntersectBeziers(const DPoint curveA[4], const DPoint curveB[4], DPoint points[], float tA[],
    float tB[], size_t capacity);

// De Casteljau split at t.
void SplitBezierAt(const DPoint curve[4], float t, DPoint first[4], DPoint second[4]);
void SplitBezierAtMidpoint(const CoordPoint curve[4], CoordPoint first[4], CoordPoint second[4]);

// An ellipse as four cubic segments (13 points: right, top, left, bottom, right again),
// turned counter-clockwise by angle about the centre.
void EllipseToBezierPoints(
    const CoordPoint& centre, const CoordPoint& radii, float angle, CoordPoint points[13]);
