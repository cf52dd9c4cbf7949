/*
 * Packs a point into one 64-bit value, and subtracts points in unsigned arithmetic, where overflow
 * wraps.
 */
#include "engine/geometry/CPoint.h"

#include <cstring>

uint64_t CPoint::Get() const
{
    uint64_t value;
    std::memcpy(&value, this, sizeof value);
    return value;
}

CPoint operator-(const CPoint& a, const CPoint& b)
{
    return CPoint(int32_t(uint32_t(a.v) - uint32_t(b.v)), int32_t(uint32_t(a.h) - uint32_t(b.h)));
}
