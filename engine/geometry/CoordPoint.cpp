/*
 * Narrows points to 16 bits, testing limits and NaN before the cast because converting an
 * out-of-range float is undefined, and subtracts segment ends.
 */
#include "engine/geometry/CoordPoint.h"

#include <cmath>

namespace {
int16_t ToShort(float x)
{
    if (x < -32768.0f)
        return -32768;
    if (x > 32767.0f)
        return 32767;
    if (std::isnan(x))
        return 0;
    return int16_t(x);
}
} // namespace

Point CoordPointToPoint(const CoordPoint& p)
{
    return Point {ToShort(p.v), ToShort(p.h)};
}

CoordPoint SegmentVector(const CoordPoint segment[2])
{
    return segment[1] - segment[0];
}
