/*
 * Moves, intersects and hit-tests integer surface rectangles; moving goes through unsigned
 * addition, because signed overflow would be undefined.
 */
#include "engine/geometry/CRect.h"

#include <algorithm>

namespace {
int32_t WrappingAdd(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}
} // namespace

void CRect::Offset(const CPoint& delta)
{
    top = WrappingAdd(top, delta.v);
    bottom = WrappingAdd(bottom, delta.v);
    left = WrappingAdd(left, delta.h);
    right = WrappingAdd(right, delta.h);
}

CRect SectCRect(const CRect& a, const CRect& b)
{
    CRect r(std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
        std::min(a.right, b.right));
    // Touching rectangles pass: a bottom of 10 against a top of 10 gives a flat result that keeps
    // its position.
    if (r.bottom < r.top || r.right < r.left)
        r = CRect();
    return r;
}

bool PtInCRect(const CPoint& p, const CRect& r)
{
    return r.top <= p.v && p.v < r.bottom && r.left <= p.h && p.h < r.right;
}
