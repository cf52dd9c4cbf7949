/*
 * Helpers for shapes drawn as bands beside a path: they translate alignment codes, convert widths
 * to surface units and run hit tests. The hit tests and width conversions pass their surface
 * through SurfaceOrDefault, so a shape or surface may be null there.
 */
#include "engine/shapes/ParallelGeometry.h"

#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/HitTests.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ShapeHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

int BandOffsetMode(int alignment)
{
    if (alignment == 1)
        return 1;
    return alignment == 2 ? 2 : 0;
}

int BandHitAlignment(int alignment)
{
    return alignment == 3 ? 0 : alignment;
}

int8_t FlippedBandAlignment(int8_t alignment)
{
    if (alignment == 1)
        return 3;
    if (alignment == 3 || alignment == 0)
        return 1;
    return alignment;
}

int8_t SwappedBandSides(int8_t alignment)
{
    // Subtracting from 4 swaps the sides: 1 gives 3 and 3 gives 1.
    return alignment == 1 || alignment == 3 ? int8_t(4 - alignment) : alignment;
}

bool PointNearSegment(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b,
    int16_t width, int alignment, CSurfaceManager* surface)
{
    CoordPoint from = a, to = b;
    return PointNearLine(p, from, to, width, BandHitAlignment(alignment), SurfaceOrDefault(surface));
}

int16_t BandPenWidth(CQLShape* shape, const PenModel& pen)
{
    CSurfaceManager* surface = SurfaceOrDefault(shape ? shape->GetSurfaceManager() : nullptr);
    return GetDevicePenWidth(&pen, GlobalsOf(surface), surface);
}

int16_t BandSurfaceWidth(CSurfaceManager* surface, double width)
{
    const int w = SurfaceOrDefault(surface)->ModelToSurfaceLength(float(width));
    // Clamped before narrowing, so 40000 becomes 32767 instead of wrapping to a negative width.
    return int16_t(std::clamp(w, 0, int(std::numeric_limits<int16_t>::max())));
}

CoordRect GrowForHalfPen(CQLShape* shape, const CoordRect& box)
{
    if (box == kEmptyBounds || !shape)
        return box;
    const PenModel pen = shape->GetPenModel();
    const float half = BandPenWidth(shape, pen) * 0.5f;
    return InsetCoordRect(box, -half);
}

bool PointInOutline(const CoordPoint& p, const CoordPoint* points, long n)
{
    if (n < 3)
        return false;
    // Only the last call's result is used, so the start, middle and closing edges must run in this
    // order. With n = 4 they are edges 0-1, 1-2 and 2-3.
    CountRayCrossings(kRayStart, p, points[0], points[1]);
    for (long i = 1; i + 2 < n; ++i)
        CountRayCrossings(kRaySegment, p, points[i], points[i + 1]);
    return CountRayCrossings(kRayClose, p, points[n - 2], points[n - 1]);
}

double RatioValue(const LongRatio& ratio)
{
    return ratio.fD == 0 ? 1.0 : double(ratio.fN) / double(ratio.fD);
}
