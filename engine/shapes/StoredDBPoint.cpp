/*
 * Converts vertices between their floating-point form and the compact fixed-point record, and
 * streams both. Reading and writing use one field order: flags, type, vertical, horizontal.
 */
#include "engine/shapes/StoredDBPoint.h"

#include "engine/shapes/DBPoint.h"
#include "engine/stream/LStream.h"

#include <cmath>

namespace {
Fixed ToFixed(float coordinate)
{
    // One unit is 65536 steps, so 1.5 becomes 98304.
    const double scaled = double(coordinate) * 65536.0;
    if (std::isnan(scaled))
        return 0;
    // Values outside the range are clamped before rounding, since the result of lround is
    // unspecified when it does not fit a long; NaN, which would pass both comparisons, is dealt
    // with above.
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return Fixed(std::lround(scaled));
}
} // namespace

StoredDBPoint::StoredDBPoint()
    : StoredDBPoint(DBPoint())
{
}

StoredDBPoint::StoredDBPoint(const DBPoint& point)
    : fFlags(point.GetFlags())
    , fType(point.GetType())
    , fV(ToFixed(point.GetStoredPoint().v))
    , fH(ToFixed(point.GetStoredPoint().h))
{
}

LStream& operator>>(LStream& stream, StoredDBPoint& point)
{
    return stream >> point.fFlags >> point.fType >> point.fV >> point.fH;
}

LStream& operator<<(LStream& stream, const StoredDBPoint& point)
{
    return stream << point.fFlags << point.fType << point.fV << point.fH;
}

LStream& operator>>(LStream& stream, DBPoint& point)
{
    uint8_t flags;
    uint8_t type;
    stream >> flags >> type;
    // The position follows the two bytes in the stream, so it must be read after them.
    const CoordPoint position = stream.ReadFixedPointScaled();
    point = DBPoint(position, type, char(flags));
    return stream;
}
