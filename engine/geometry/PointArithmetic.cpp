#include "engine/geometry/PointArithmetic.h"

#include <bit>
#include <cmath>

namespace {
constexpr double kGuard = 65530.0;
constexpr double kDown = 7.62939453125e-06; // 2^-17
constexpr double kUp = 131072.0; // 2^17

bool OutsideGuard(double a, double b)
{
    return a < -kGuard || a > kGuard || b < -kGuard || b > kGuard;
}
} // namespace

float PointLength(const CoordPoint& vector)
{
    float a = vector.v;
    float b = vector.h;
    if (OutsideGuard(a, b)) {
        a *= float(kDown);
        b *= float(kDown);
        return float(std::sqrt(double(a * a) + double(b * b)) * kUp);
    }
    return float(std::sqrt(double(a * a) * 0.25 + double(b * b) * 0.25) * 2);
}

double PointLengthDouble(const CoordPoint& vector)
{
    return PointLength(vector);
}

float PointDistance(const CoordPoint& a, const CoordPoint& b)
{
    return PointLength(a - b);
}

double SafeHypot(double a, double b)
{
    if (OutsideGuard(a, b)) {
        a *= kDown;
        b *= kDown;
        return std::sqrt(a * a + b * b) * kUp;
    }
    return std::sqrt(a * a * 0.25 + b * b * 0.25) * 2;
}

double CoordPointDistance(const CoordPoint& a, const CoordPoint& b)
{
    const float dv = a.v - b.v;
    const float dh = a.h - b.h;
    return SafeHypot(dv, dh);
}

double DPointDistance(const DPoint& a, const DPoint& b)
{
    return SafeHypot(a.v - b.v, a.h - b.h);
}

namespace {
struct Ratios {
    float v;
    float h;
};

bool RectRatios(const CoordRect& src, const CoordRect& dst, Ratios& out)
{
    const float srcHeight = src.bottom - src.top;
    const float srcWidth = src.right - src.left;
    const float dstHeight = dst.bottom - dst.top;
    const float dstWidth = dst.right - dst.left;
    if (srcHeight == 0 || srcWidth == 0 || dstHeight == 0 || dstWidth == 0)
        return false;
    out = {dstHeight / srcHeight, dstWidth / srcWidth};
    return true;
}

Ratios SignedFactors(Ratios r)
{
    const float horizontal = r.h == 1.0f ? std::fabs(r.v) : r.h;
    const float vertical = r.v == 1.0f ? std::fabs(horizontal) : r.v;
    return {vertical, horizontal};
}
} // namespace

bool ScalePointByRectRatio(CoordPoint& p, const CoordRect& src, const CoordRect& dst)
{
    Ratios r;
    if (!RectRatios(src, dst, r))
        return false;
    p.v *= r.v;
    p.h *= r.h;
    return true;
}

void MapPointBetweenRects(CoordPoint& p, const CoordRect& src, const CoordRect& dst)
{
    CoordPoint d = p - src.TopLeft();
    if (ScalePointByRectRatio(d, src, dst))
        p = d + dst.TopLeft();
}

bool ScalePointByRectRatioSigned(CoordPoint& p, const CoordRect& src, const CoordRect& dst)
{
    Ratios r;
    if (!RectRatios(src, dst, r))
        return false;
    r = SignedFactors(r);
    p.v *= r.v;
    p.h *= r.h;
    return true;
}

void MapPointBetweenRectsSigned(CoordPoint& p, const CoordRect& src, const CoordRect& dst)
{
    CoordPoint d = p - src.TopLeft();
    if (ScalePointByRectRatioSigned(d, src, dst))
        p = d + dst.TopLeft();
}

Extended80 DoubleToExtended80(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint16_t sign = uint16_t((bits >> 63) << 15);
    const int exponent = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);

    uint16_t biased = 0;
    uint64_t mantissa = 0;
    if (exponent == 0x7FF) { // infinities and NaNs keep their payload
        biased = 0x7FFF;
        mantissa = (uint64_t(1) << 63) | (fraction << 11);
    } else if (exponent != 0) {
        biased = uint16_t(exponent - 1023 + 16383);
        mantissa = (uint64_t(1) << 63) | (fraction << 11);
    } else if (fraction != 0) { // subnormal doubles are normal numbers here
        const int shift = std::countl_zero(fraction);
        biased = uint16_t(63 - shift - 1074 + 16383);
        mantissa = fraction << shift;
    }

    Extended80 result;
    result.exp = uint16_t(sign | biased);
    for (int i = 0; i < 4; ++i)
        result.man[i] = uint16_t(mantissa >> (48 - 16 * i));
    return result;
}

int64_t ScaleAndRound(int n, float f)
{
    const double x = double(float(n) * f) + 0.5;
    if (!(x > -9223372036854775808.0))
        return std::isnan(x) ? 0 : INT64_MIN;
    if (x >= 9223372036854775808.0)
        return INT64_MAX;
    return int64_t(x);
}

double SixSignificantDigits(float x)
{
    const double value = x;
    const double n = std::trunc(value);
    int digits = 0;
    for (double magnitude = std::fabs(n), limit = 1; digits < 6 && magnitude >= limit; limit *= 10)
        ++digits;
    if (digits >= 6)
        return n;
    const double scale = std::pow(10.0, 6 - digits);
    return n + std::trunc((value - n) * scale + 0.5) / scale;
}

bool PointsNearlyEqual(const CoordPoint& p, const CoordPoint& q, float scale)
{
    return std::fabs(p.h - q.h) * scale <= 0.05 && std::fabs(p.v - q.v) * scale <= 0.05;
}

void ConstrainToDominantAxis(CoordPoint& vector)
{
    if (std::fabs(vector.v) < std::fabs(vector.h))
        vector.v = 0;
    else
        vector.h = 0;
}

void ConstrainToAxisOrDiagonal(CoordPoint& p, const CoordPoint& anchor)
{
    const float dv = p.v - anchor.v;
    const float dh = p.h - anchor.h;
    const float larger = std::fabs(dh) > std::fabs(dv) ? dh : dv;
    const float half = larger / 2;
    const float s = std::fabs(half);

    if (dh > s && dv < -s)
        p = CoordPoint(anchor.v - 2 * s, anchor.h + 2 * s);
    else if (dv < half && dh < half)
        p = CoordPoint(anchor.v + 2 * half, anchor.h + 2 * half);
    else if (dh < -s && dv > s)
        p = CoordPoint(anchor.v + 2 * s, anchor.h - 2 * s);
    else if (dv > half && dh > half)
        p = CoordPoint(anchor.v + 2 * half, anchor.h + 2 * half);
    else if (std::fabs(dh) < std::fabs(dv))
        p.h = anchor.h;
    else
        p.v = anchor.v;
}
