#pragma once

#include "engine/geometry/CoordPoint.h"

#include <array>
#include <cstdint>

class CSurfaceManager;

// Cubic Bernstein weights (1-t)^3, 3t(1-t)^2, 3t^2(1-t), t^3 at t = i/127, scaled by 65535.
// Shared by every flattening of cubic curves.
using BernsteinTable = std::array<std::array<uint16_t, 4>, 128>;
extern const BernsteinTable kBernsteinTable;

// Tolerances are in surface pixels, converted through the surface. Pen alignment 2 centres the
// pen on the outline; 0 and 1 put it on one side.

// A point near the segment a-b drawn with a pen of width pixels; a and b move with the pen's
// offset when it does not sit on the outline.
bool PointNearLine(const CoordPoint& p, CoordPoint& a, CoordPoint& b, int16_t width, int alignment,
    CSurfaceManager* surface);
bool PointNearCircle(const CoordPoint& p, const CoordPoint& centre, int16_t width, int alignment,
    bool filled, CSurfaceManager* surface, float radius);
// p is rotated and mapped into the ellipse's inscribed circle on the way.
bool PointNearEllipse(float angle, CoordPoint& p, const CoordPoint& centre, const CoordPoint& radii,
    int16_t width, int alignment, bool filled, CSurfaceManager* surface);

// Counting the crossings of a horizontal ray from p towards +h with a closed outline:
// mode 1 starts (p the test point, q and r the first two outline points), mode 2 adds the
// segment q-r, mode 4 adds q-r, closes the outline and answers whether p lies inside.
enum : int { kRayStart = 1, kRaySegment = 2, kRayClose = 4 };
bool CountRayCrossings(int mode, const CoordPoint& p, const CoordPoint& q, const CoordPoint& r);
// Adds a cubic segment to the running count as chords.
void AddBezierToRayCrossings(const CoordPoint& p, const CoordPoint& p0, const CoordPoint& p1,
    const CoordPoint& p2, const CoordPoint& p3, CSurfaceManager* surface);
bool PointNearBezier(const CoordPoint& p0, const CoordPoint& p1, const CoordPoint& p2,
    const CoordPoint& p3, int flag, CSurfaceManager* surface, const CoordPoint& p, int16_t width);

// The resolution the last Bezier flattening used (16 to 128).
int16_t GetBezierResolution();
// Forgets the running ray count and the resolution.
void ResetHitTestState();
