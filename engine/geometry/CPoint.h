#pragma once

#include <cstdint>

// A point on a drawing surface, in integer surface units.
struct CPoint {
    int32_t v = 0;
    int32_t h = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int32_t vv, int32_t hh)
        : v(vv)
        , h(hh)
    {
    }

    // The point as one value: its eight bytes as they lie in memory.
    uint64_t Get() const;
    bool IsZero() const { return v == 0 && h == 0; }
    void Clear() { v = h = 0; }

    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// Component-wise difference, wrapping around like 32-bit arithmetic.
CPoint operator-(const CPoint& a, const CPoint& b);

// The legacy picture and toolbox point.
struct Point {
    int16_t v = 0;
    int16_t h = 0;

    friend bool operator==(const Point&, const Point&) = default;
};
