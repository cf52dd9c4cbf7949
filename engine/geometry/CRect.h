#pragma once

#include "engine/geometry/CPoint.h"

#include <cstdint>

// A rectangle on a drawing surface, in integer surface units.
struct CRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t t, int32_t l, int32_t b, int32_t r)
        : top(t)
        , left(l)
        , bottom(b)
        , right(r)
    {
    }

    void Offset(const CPoint& delta);
    bool IsEmpty() const { return top >= bottom || left >= right; }

    friend bool operator==(const CRect&, const CRect&) = default;
};

// Larger top and left, smaller bottom and right; all zero when the result is inverted.
CRect SectCRect(const CRect& a, const CRect& b);
// Half-open: the bottom and right edges lie outside.
bool PtInCRect(const CPoint& p, const CRect& r);
