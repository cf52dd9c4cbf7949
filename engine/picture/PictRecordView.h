#pragma once

#include "engine/geometry/Angles.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The big-endian bytes of one comment's data. Every read is bounded: a field beyond the
// data reads as 0, and readers check Has() before they take a record.
struct PictRecordView {
    const uint8_t* fData = nullptr;
    size_t fSize = 0;
    bool fClassic = true; // not in the version-6 ("QL60") form

    bool Has(size_t offset, size_t n) const
    {
        return fData && offset <= fSize && n <= fSize - offset;
    }
    uint8_t U8(size_t at) const { return Has(at, 1) ? fData[at] : 0; }
    uint16_t U16(size_t at) const
    {
        return Has(at, 2) ? uint16_t(fData[at] << 8 | fData[at + 1]) : 0;
    }
    int16_t I16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const
    {
        if (!Has(at, 4))
            return 0;
        return uint32_t(fData[at]) << 24 | uint32_t(fData[at + 1]) << 16
            | uint32_t(fData[at + 2]) << 8 | fData[at + 3];
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    float F32(size_t at) const { return std::bit_cast<float>(U32(at)); }
    // A 16.16 fixed value.
    double Fixed(size_t at) const { return I32(at) / 65536.0; }
    // A float32 angle in degrees: one that is not finite reads as 0, one beyond two turns
    // is brought within one (the shapes step through angles a turn at a time).
    float Angle(size_t at) const { return SaneAngle(F32(at)); }
    // A float32 coordinate or length in drawing units: one that is not finite reads as 0,
    // and none lies further out than the surfaces can take.
    float Coordinate(size_t at) const { return SaneCoordinate(F32(at)); }
    static constexpr float kCoordinateLimit = 1e7f;
    static float SaneCoordinate(float x)
    {
        if (!std::isfinite(x))
            return 0;
        return x > kCoordinateLimit ? kCoordinateLimit
            : x < -kCoordinateLimit ? -kCoordinateLimit
                                    : x;
    }
    static float SaneAngle(float degrees) { return StoredAngle(degrees); }
};
