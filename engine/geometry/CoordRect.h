#pragma once

#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"

#include <limits>

// A drawing-space rectangle. It also reads as two points: top-left, then bottom-right.
struct CoordRect {
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;

    constexpr CoordRect() = default;
    constexpr CoordRect(float t, float l, float b, float r)
        : top(t)
        , left(l)
        , bottom(b)
        , right(r)
    {
    }
    // The rectangle spanned by two points, whatever their order.
    CoordRect(const CoordPoint& a, const CoordPoint& b);
    explicit constexpr CoordRect(const CRect& r)
        : top(float(r.top))
        , left(float(r.left))
        , bottom(float(r.bottom))
        , right(float(r.right))
    {
    }

    CoordPoint TopLeft() const { return CoordPoint(top, left); }
    CoordPoint BottomRight() const { return CoordPoint(bottom, right); }

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }

    void Inset(float d);
    void Inset(float dh, float dv);
    void Offset(float dh, float dv);
    void Offset(const CoordPoint& delta);
    CoordRect& operator-=(const CoordPoint& delta);
    void Normalize();
    void Union(const CoordPoint& p);
    void Union(const CoordRect& r);
    bool IsEmpty() const { return bottom <= top || right <= left; }
};

inline bool operator==(const CoordRect& a, const CoordRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The double-precision rectangle: top, left, bottom, right.
struct DCoordRect {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// The starting value of a union of bounds: top and left +infinity, bottom and right -infinity.
inline constexpr CoordRect kEmptyBounds {std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity()};

CoordRect PointsToCoordRect(const CoordPoint& a, const CoordPoint& b);
// Each side rounded as floor(x + 0.5), saturating at the 32-bit limits.
CRect CoordRectToCRect(const CoordRect& r);
CoordRect InsetCoordRect(const CoordRect& r, float d);
void ScaleCoordRect(CoordRect& r, float f);
void UnscaleCoordRect(CoordRect& r, float f);

// In place: larger top/left, smaller bottom/right; all zero when the result is inverted.
void SectCoordRect(CoordRect& r, const CoordRect& other);
void UnionValidCoordRects(const CoordRect& a, const CoordRect& b, CoordRect& result);
bool SectValidCoordRects(const CoordRect& a, const CoordRect& b, CoordRect& result);

// Not inverted and with extent in at least one direction.
bool IsValidCoordRect(const CoordRect& r);
bool CoordRectIsEmpty(const CoordRect& r);
bool CoordRectFitsInt32(const CoordRect& r);
bool PtInCoordRect(const CoordPoint& p, const CoordRect& r);
bool CoordRectContains(const CoordRect& outer, const CoordRect& inner);
bool CoordRectInside(const CoordRect& inner, const CoordRect& outer);
namespace coord_rect_detail {
template <class R> bool Valid(const R& r)
{
    return (r.top < r.bottom && r.left <= r.right) || (r.left < r.right && r.top <= r.bottom);
}

template <class R> bool Intersect(const R& a, const R& b)
{
    return Valid(a) && Valid(b) && a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right
        && b.left <= a.right;
}
} // namespace coord_rect_detail

inline bool CoordRectsIntersect(const CoordRect& a, const CoordRect& b)
{
    return coord_rect_detail::Intersect(a, b);
}
inline bool DRectsIntersect(const DCoordRect& a, const DCoordRect& b)
{
    return coord_rect_detail::Intersect(a, b);
}

CoordPoint PinPointInRect(const CoordPoint& p, const CoordRect& r);
// Corner 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; the zero point otherwise.
CoordPoint GetRectCorner(const CoordRect& r, int index);
// Whether p lies in the bounds of the segment a-b, widened slightly when they are flat.
bool PointInSegmentBounds(const CoordPoint& a, const CoordPoint& b, const CoordPoint& p);
