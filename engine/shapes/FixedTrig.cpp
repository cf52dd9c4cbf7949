/*
 * Computes in doubles and returns fixed point, with each conversion to fixed going through
 * RoundSaturated. Sine and cosine first ask RightAngleQuadrant for a table entry and fall back on
 * the library functions, whose results at a rounded right angle would miss 0 slightly.
 */
#include "engine/shapes/FixedTrig.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr double kHalfPi = 1.57079632679489661923;

int32_t RoundSaturated(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    // Tested before the cast, which is undefined out of range: 40000 as 16.16 would be 2621440000
    // and becomes INT32_MAX.
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return int32_t(r);
}

// The quadrant k (0 to 3) when the angle is the 16.16 value nearest to k right angles
// (plus whole turns); -1 otherwise.
int RightAngleQuadrant(Fixed angle)
{
    const double quarters = std::round(double(angle) / (kHalfPi * 65536.0));
    // A right angle is 102943.7 units, so 102944 matches as quadrant 1, while 102943 answers -1.
    if (int64_t(std::llround(quarters * kHalfPi * 65536.0)) != int64_t(angle))
        return -1;
    const long long k = std::llround(quarters) % 4;
    // The remainder keeps its sign, so -1 quarter becomes quadrant 3.
    return int(k < 0 ? k + 4 : k);
}
} // namespace

Fract FracSin(Fixed angle)
{
    static constexpr Fract kSin[4] = {0, kFractOne, 0, -kFractOne};
    const int q = RightAngleQuadrant(angle);
    if (q >= 0)
        return kSin[q];
    return X2Frac(std::sin(Fix2X(angle)));
}

Fract FracCos(Fixed angle)
{
    static constexpr Fract kCos[4] = {kFractOne, 0, -kFractOne, 0};
    const int q = RightAngleQuadrant(angle);
    if (q >= 0)
        return kCos[q];
    return X2Frac(std::cos(Fix2X(angle)));
}

Fixed FixATan2(double h, double v)
{
    if (std::isnan(h) || std::isnan(v) || (h == 0 && v == 0))
        return 0;
    return X2Fix(std::atan2(v, h));
}

Fixed X2Fix(double value)
{
    return RoundSaturated(value * 65536.0);
}

double Fix2X(Fixed value)
{
    return double(value) / 65536.0;
}

Fract X2Frac(double value)
{
    return RoundSaturated(value * 1073741824.0);
}

double Frac2X(Fract value)
{
    return double(value) / 1073741824.0;
}
