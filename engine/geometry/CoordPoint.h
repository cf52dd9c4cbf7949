#pragma once

#include "engine/geometry/CPoint.h"

// A drawing-space point: v vertical (growing downwards), h horizontal; v comes first everywhere.
struct CoordPoint {
    float v = 0;
    float h = 0;

    constexpr CoordPoint() = default;
    constexpr CoordPoint(float vv, float hh)
        : v(vv)
        , h(hh)
    {
    }
    explicit constexpr CoordPoint(const CPoint& p)
        : v(float(p.v))
        , h(float(p.h))
    {
    }

    void Clear() { v = h = 0; }
    void SetFromInts(int vv, int hh)
    {
        v = float(vv);
        h = float(hh);
    }

    CoordPoint& operator+=(const CoordPoint& p)
    {
        v += p.v;
        h += p.h;
        return *this;
    }
    CoordPoint& operator-=(const CoordPoint& p)
    {
        v -= p.v;
        h -= p.h;
        return *this;
    }
};

inline CoordPoint operator+(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint(a.v + b.v, a.h + b.h);
}
inline CoordPoint operator-(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint(a.v - b.v, a.h - b.h);
}
inline CoordPoint operator-(const CoordPoint& p)
{
    return CoordPoint(-p.v, -p.h);
}
inline bool operator==(const CoordPoint& a, const CoordPoint& b)
{
    return a.v == b.v && a.h == b.h;
}

// Orders points by v, then by h.
struct CoordPointLess {
    bool operator()(const CoordPoint& a, const CoordPoint& b) const
    {
        return a.v < b.v || (a.v == b.v && a.h < b.h);
    }
};

// A double-precision (v, h) pair, as the curve kernels compute with.
struct DPoint {
    double v = 0;
    double h = 0;
};

// The double-precision point of the file formats: v, h and a third value written as 0.
struct DCoordPoint {
    double v = 0;
    double h = 0;
    double z = 0;
};

inline constexpr CoordPoint kZeroPoint {0, 0};

// Each coordinate truncated toward zero into 16 bits, saturating at the limits.
Point CoordPointToPoint(const CoordPoint& p);
// End point minus start point of a two-point segment.
CoordPoint SegmentVector(const CoordPoint segment[2]);
