/*
 * Rounds, saturates and scales fixed-point values, and holds one coordinate factor for the whole
 * process.
 */
#include "engine/geometry/FixedPoint.h"

#include <cmath>

namespace {
double gLegacyCoordinateFactor = 1.0;
} // namespace

void MakeFixed(Fixed& out, int32_t raw)
{
    out = raw;
}

void MultiplyByFixed(float& value, Fixed fixed)
{
    value = float(double(value) * (double(fixed) / 65536.0));
}

Fixed Frac2Fix(Fract fract)
{
    // Adding half of 2^14 before the shift rounds to nearest; in 64 bits the sum cannot overflow.
    return Fixed((int64_t(fract) + 0x2000) >> 14);
}

void Frac2FixInto(Fixed& out, Fract fract)
{
    out = Frac2Fix(fract);
}

void SetFixedFromDouble(Fixed& out, double value)
{
    // Casting NaN or an out-of-range double to an integer is undefined, so both are settled before
    // the cast.
    if (std::isnan(value))
        out = 0;
    else if (value >= 2147483647.0)
        out = INT32_MAX;
    else if (value <= -2147483648.0)
        out = INT32_MIN;
    else
        out = Fixed(value);
}

void FixedPointToCoordPoint(CoordPoint& out, const FixedPoint& pair)
{
    out.v = float(pair.v) / 65536.0f;
    out.h = float(pair.h) / 65536.0f;
}

double GetLegacyCoordinateFactor()
{
    return gLegacyCoordinateFactor;
}

void SetLegacyCoordinateFactor(double factor)
{
    gLegacyCoordinateFactor = factor;
}
