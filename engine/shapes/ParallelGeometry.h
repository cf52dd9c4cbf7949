#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>

class CQLShape;
class CSurfaceManager;
struct PenModel;

// The side a band lies on as the segment-offset mode: 1 left, 2 centred, anything else right.
int BandOffsetMode(int alignment);
// The band's alignment as the point-near-line test reads it: 3, which it does not define,
// behaves as 0.
int BandHitAlignment(int alignment);
// Alignment after a flip: 1 and 3 exchange, a legacy 0 becomes 1 as 3 would.
int8_t FlippedBandAlignment(int8_t alignment);
// Alignment after a flip of the multi-line and the wall: 1 and 3 exchange, the others (a
// legacy 0 too) stay.
int8_t SwappedBandSides(int8_t alignment);

// p near the segment a-b with a pen of width device units and the given alignment (2 centred),
// on the shape's surface (scale 1 without one).
bool PointNearSegment(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b,
    int16_t width, int alignment, CSurfaceManager* surface);
// The pen's device width for hit tests on the shape's surface.
int16_t BandPenWidth(CQLShape* shape, const PenModel& pen);
// The band's width in surface units, as a point-near-line tolerance.
int16_t BandSurfaceWidth(CSurfaceManager* surface, double width);
// Grows the box by half the pen's device width on every side; an empty box stays empty.
CoordRect GrowForHalfPen(CQLShape* shape, const CoordRect& box);
// Whether p lies inside the closed outline of n points (ray crossings).
bool PointInOutline(const CoordPoint& p, const CoordPoint* points, long n);
// The ratio's value; 1 for a zero denominator.
double RatioValue(const LongRatio& ratio);
