#pragma once

#include "engine/geometry/FixedPoint.h"

#include <cstdint>

class LStream;
struct DBPoint;

// The compact vertex of older records: flags, type and the position as 16.16 fixed.
// 10 bytes on a stream.
struct StoredDBPoint {
    uint8_t fFlags = 0;
    uint8_t fType = 0;
    Fixed fV = 0;
    Fixed fH = 0;

    StoredDBPoint();
    // From the vertex's stored position (links not followed), rounded halves away from zero.
    explicit StoredDBPoint(const DBPoint& point);
};

LStream& operator>>(LStream& stream, StoredDBPoint& point);
LStream& operator<<(LStream& stream, const StoredDBPoint& point);
// A stored vertex, its position multiplied by the legacy coordinate factor.
LStream& operator>>(LStream& stream, DBPoint& point);
