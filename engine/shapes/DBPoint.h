#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

class LinkedPoint;

// A shape's vertex: flags (bit 0 datum vertex, bit 1 linked), type, the stored position and
// the linked point it follows when linked.
struct DBPoint {
    uint8_t fFlags = 0;
    uint8_t fType = 0;
    CoordPoint fPoint;
    LinkedPoint* fLinkedPoint = nullptr;

    DBPoint() = default;
    // Keeps the low 8 bits of the type and the datum bit of datum.
    DBPoint(const CoordPoint& point, unsigned short type, char datum)
        : fFlags(uint8_t(datum & 1))
        , fType(uint8_t(type))
        , fPoint(point)
    {
    }

    uint8_t GetFlags() const { return fFlags; }
    uint8_t GetType() const { return fType; }
    // The position as stored, without following a link.
    CoordPoint GetStoredPoint() const { return fPoint; }
};

// A vertex as it travels on streams: 32 bytes.
struct DDBPoint {
    DCoordPoint fPoint;
    int32_t fReserved1 = 0;
    uint8_t fType = 0;
    uint8_t fFlags = 0;
    int16_t fReserved2 = 0;
};
