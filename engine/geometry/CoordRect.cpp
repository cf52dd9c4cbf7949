/*
 * Implements the float rectangle: moving, combining, testing and rounding it. Two families differ
 * in how they treat degenerate input: Union and SectCoordRect work on the raw sides, while the
 * functions on valid rectangles first ask IsValidCoordRect and pass the other operand through when
 * one fails. Edges count as inside in the point and containment tests here, unlike in the integer
 * PtInCRect.
 */
#include "engine/geometry/CoordRect.h"

#include <algorithm>
#include <cmath>

CoordRect::CoordRect(const CoordPoint& a, const CoordPoint& b)
    : top(std::min(a.v, b.v))
    , left(std::min(a.h, b.h))
    , bottom(std::max(a.v, b.v))
    , right(std::max(a.h, b.h))
{
}

void CoordRect::Inset(float d)
{
    *this = InsetCoordRect(*this, d);
}

// Takes the horizontal amount first, against the v-first order of points. A negative amount grows
// the rectangle, and one beyond half its size inverts it.
void CoordRect::Inset(float dh, float dv)
{
    left += dh;
    right -= dh;
    top += dv;
    bottom -= dv;
}

void CoordRect::Offset(float dh, float dv)
{
    left += dh;
    right += dh;
    top += dv;
    bottom += dv;
}

void CoordRect::Offset(const CoordPoint& delta)
{
    Offset(delta.h, delta.v);
}

CoordRect& CoordRect::operator-=(const CoordPoint& delta)
{
    Offset(-delta.h, -delta.v);
    return *this;
}

void CoordRect::Normalize()
{
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
}

void CoordRect::Union(const CoordPoint& p)
{
    top = std::min(top, p.v);
    bottom = std::max(bottom, p.v);
    left = std::min(left, p.h);
    right = std::max(right, p.h);
}

// Does not test for emptiness: a default rectangle pulls the origin into the result, so a running
// union has to start from kEmptyBounds.
void CoordRect::Union(const CoordRect& r)
{
    top = std::min(top, r.top);
    left = std::min(left, r.left);
    bottom = std::max(bottom, r.bottom);
    right = std::max(right, r.right);
}

CoordRect PointsToCoordRect(const CoordPoint& a, const CoordPoint& b)
{
    return CoordRect(b, a);
}

namespace {
int32_t RoundToInt32(float x)
{
    // The sum is taken in double because in float 0.49999997 + 0.5 rounds up to 1. NaN fails both
    // limit tests and is caught before the cast.
    const double rounded = std::floor(double(x) + 0.5);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    if (std::isnan(rounded))
        return 0;
    return int32_t(rounded);
}
} // namespace

CRect CoordRectToCRect(const CoordRect& r)
{
    return CRect(
        RoundToInt32(r.top), RoundToInt32(r.left), RoundToInt32(r.bottom), RoundToInt32(r.right));
}

CoordRect InsetCoordRect(const CoordRect& r, float d)
{
    return CoordRect(r.top + d, r.left + d, r.bottom - d, r.right - d);
}

void ScaleCoordRect(CoordRect& r, float f)
{
    r.top *= f;
    r.left *= f;
    r.bottom *= f;
    r.right *= f;
}

void UnscaleCoordRect(CoordRect& r, float f)
{
    ScaleCoordRect(r, 1.0f / f);
}

void SectCoordRect(CoordRect& r, const CoordRect& other)
{
    r.top = std::max(r.top, other.top);
    r.left = std::max(r.left, other.left);
    r.bottom = std::min(r.bottom, other.bottom);
    r.right = std::min(r.right, other.right);
    if (r.bottom < r.top || r.right < r.left)
        r = CoordRect();
}

bool IsValidCoordRect(const CoordRect& r)
{
    // A horizontal or vertical line is valid, so its bounds still count in unions; a single point
    // is not.
    return (r.top < r.bottom && r.left <= r.right) || (r.left < r.right && r.top <= r.bottom);
}

void UnionValidCoordRects(const CoordRect& a, const CoordRect& b, CoordRect& result)
{
    const bool aValid = IsValidCoordRect(a);
    if (aValid && IsValidCoordRect(b)) {
        // The union is built in a copy, so result may be the same object as a or b.
        CoordRect u = a;
        u.Union(b);
        result = u;
    } else {
        result = aValid ? a : b;
    }
}

bool SectValidCoordRects(const CoordRect& a, const CoordRect& b, CoordRect& result)
{
    if (!IsValidCoordRect(a)) {
        // False does not mean result is unchanged: it receives the other operand, or b when both
        // are invalid.
        result = b;
        return false;
    }
    if (!IsValidCoordRect(b)) {
        result = a;
        return false;
    }
    const CoordRect s(std::max(a.top, b.top), std::max(a.left, b.left),
        std::min(a.bottom, b.bottom), std::min(a.right, b.right));
    result = s;
    // Touching edges count as an intersection. Without overlap, result keeps its inverted sides
    // instead of being zeroed as in SectCoordRect, so the return value must be checked.
    return s.top <= s.bottom && s.left <= s.right;
}

bool CoordRectIsEmpty(const CoordRect& r)
{
    return r.IsEmpty();
}

bool CoordRectFitsInt32(const CoordRect& r)
{
    // This is 2^31, allowed inclusively; CoordRectToCRect then saturates a side of +2^31. NaN
    // fails the comparisons and gives false.
    constexpr float kLimit = 2147483648.0f;
    return std::fabs(r.top) <= kLimit && std::fabs(r.left) <= kLimit
        && std::fabs(r.bottom) <= kLimit && std::fabs(r.right) <= kLimit;
}

bool PtInCoordRect(const CoordPoint& p, const CoordRect& r)
{
    return r.top <= p.v && p.v <= r.bottom && r.left <= p.h && p.h <= r.right;
}

bool CoordRectContains(const CoordRect& outer, const CoordRect& inner)
{
    return outer.top <= inner.top && outer.left <= inner.left && inner.bottom <= outer.bottom
        && inner.right <= outer.right;
}

bool CoordRectInside(const CoordRect& inner, const CoordRect& outer)
{
    return CoordRectContains(outer, inner);
}

CoordPoint PinPointInRect(const CoordPoint& p, const CoordRect& r)
{
    CoordPoint q = p;
    if (q.v < r.top)
        q.v = r.top;
    else if (q.v > r.bottom)
        q.v = r.bottom;
    if (q.h < r.left)
        q.h = r.left;
    else if (q.h > r.right)
        q.h = r.right;
    return q;
}

CoordPoint GetRectCorner(const CoordRect& r, int index)
{
    switch (index) {
    case 0:
        return CoordPoint(r.top, r.left);
    case 1:
        return CoordPoint(r.top, r.right);
    case 2:
        return CoordPoint(r.bottom, r.right);
    case 3:
        return CoordPoint(r.bottom, r.left);
    default:
        return kZeroPoint;
    }
}

bool PointInSegmentBounds(const CoordPoint& a, const CoordPoint& b, const CoordPoint& p)
{
    constexpr float kWiden = 1.52587890625e-05f; // 2^-16
    CoordRect bounds(a, b);
    // Flat bounds would accept only an exact match in the flat direction. A segment of constant h
    // is widened along h, otherwise one of constant v along v; a slanted one keeps its bounds.
    if (bounds.IsEmpty()) {
        if (bounds.right <= bounds.left) {
            bounds.left -= kWiden;
            bounds.right += kWiden;
        } else {
            bounds.top -= kWiden;
            bounds.bottom += kWiden;
        }
    }
    return PtInCoordRect(p, bounds);
}
