#pragma once

#include "engine/geometry/CoordPoint.h"

// An infinite line through two points as v = slope * h + intercept. A vertical line has an
// infinite slope (plus infinity also when the points coincide) and keeps its h as intercept.
struct LineEquation {
    CoordPoint p1;
    CoordPoint p2;
    double slope = 0;
    double intercept = 0;

    LineEquation() = default;
    LineEquation(const CoordPoint& first, const CoordPoint& second);

    void Clear();
    bool HasLength() const;
    bool IsVertical() const;
    // +1 below the line on the page (right of a vertical one), 0 on it, -1 otherwise.
    int SideOfPoint(const CoordPoint& p) const;
    // Foot of the perpendicular from p, not clamped to the segment.
    CoordPoint PerpendicularFoot(const CoordPoint& p) const;
    double DistanceToPoint(const CoordPoint& p) const;

    static CoordPoint Intersect(const LineEquation& a, const LineEquation& b);
    // The lines cross strictly inside both segments, on both axes.
    static bool SegmentsCross(const LineEquation& a, const LineEquation& b);
    static bool IsParallel(const LineEquation& a, const LineEquation& b);
};

// Foot of the perpendicular from p on the line through a and b; always true.
bool PerpendicularFoot(
    const CoordPoint& p, const CoordPoint& a, const CoordPoint& b, CoordPoint& out);
// Intersection of the lines a1-a2 and b1-b2; false (out = a2) when they are parallel.
bool IntersectLines(const CoordPoint& a1, const CoordPoint& a2, const CoordPoint& b1,
    const CoordPoint& b2, CoordPoint& out);
// p mirrored across the line through a and b.
CoordPoint ReflectPoint(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b);

// Moves the segment p1-p2 sideways by distance: mode 0 to the right of the direction of
// travel (q), 1 to the left (q), 2 half the distance to either side (q right, r left).
// r receives the segment itself in modes 0 and 1. Nothing is written when an output is missing.
void OffsetSegment(const CoordPoint& p1, const CoordPoint& p2, int mode, float distance,
    CoordPoint* q1, CoordPoint* q2, CoordPoint* r1, CoordPoint* r2);
