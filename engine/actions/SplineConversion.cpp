/*
 * Turns polygon vertices into point lists for chains of cubic curves, where every third point lies
 * on the curve and neighbouring segments share it. Hence m segments take 3m + 1 points, and a
 * closed chain repeats its first point at the end.
 */
#include "engine/actions/SplineConversion.h"

#include <cstddef>

namespace {

CoordPoint Mix(const CoordPoint& a, double wa, const CoordPoint& b, double wb)
{
    return CoordPoint(float(a.v * wa + b.v * wb), float(a.h * wa + b.h * wb));
}

CoordPoint Mix3(const CoordPoint& a, const CoordPoint& b, const CoordPoint& c)
{
    // 1/8 of the vertex before, 3/4 of the vertex, 1/8 of the vertex after.
    return CoordPoint(float(a.v * 0.125 + b.v * 0.75 + c.v * 0.125),
        float(a.h * 0.125 + b.h * 0.75 + c.h * 0.125));
}

} // namespace

std::vector<CoordPoint> PolySplinePoints(const std::vector<CoordPoint>& v, bool closed)
{
    const size_t n = v.size();
    // This also keeps the unsigned n - 2 below from wrapping.
    if (n < 3)
        return {};
    const size_t m = closed ? n : n - 2;
    std::vector<CoordPoint> p(3 * m + 1);
    if (closed) {
        for (size_t f = 1; f <= m; ++f) {
            // Segment f fills its start point and two control points. With n = 4 and f = 4, e is
            // 11: p[9] to p[11] come from v[3], v[0] and v[1], and p[12] then copies p[0].
            const size_t e = 3 * f - 1;
            const CoordPoint& prev = v[f - 1];
            const CoordPoint& at = v[f % n];
            const CoordPoint& next = v[(f + 1) % n];
            p[e - 2] = Mix(prev, 0.5, at, 0.5);
            p[e - 1] = Mix(at, 0.75, prev, 0.25);
            p[e] = Mix(at, 0.75, next, 0.25);
        }
        p[3 * m] = p[0];
        return p;
    }
    p[0] = v[0];
    p[3 * m] = v[n - 1];
    p[1] = Mix(v[0], 0.75, v[1], 0.25);
    p[3 * m - 1] = Mix(v[n - 1], 0.75, v[n - 2], 0.25);
    // Each join is the middle of an edge, with control points a quarter of the edge to either
    // side, so the curve passes smoothly. With n = 5, k = 1 sets p[2], p[3] and p[4] on the edge
    // from v[1] to v[2].
    for (size_t k = 1; k < m; ++k) {
        p[3 * k] = Mix(v[k], 0.5, v[k + 1], 0.5);
        p[3 * k - 1] = Mix(v[k], 0.75, v[k + 1], 0.25);
        p[3 * k + 1] = Mix(v[k + 1], 0.75, v[k], 0.25);
    }
    return p;
}

std::vector<CoordPoint> FreeSplineOnCurvePoints(const std::vector<CoordPoint>& v, bool closed)
{
    const size_t n = v.size();
    if (n < 3)
        return {};
    const size_t segments = closed ? n : n - 1;
    std::vector<CoordPoint> p(3 * segments + 1);
    if (closed) {
        // Adding n before subtracting 1 keeps the index unsigned-safe: k = 0 reads v[n - 1].
        for (size_t k = 0; k < n; ++k)
            p[3 * k] = Mix3(v[(k + n - 1) % n], v[k], v[(k + 1) % n]);
        p[3 * n] = p[0];
        return p;
    }
    p[0] = v[0];
    p[3 * (n - 1)] = v[n - 1];
    for (size_t k = 1; k + 1 < n; ++k)
        p[3 * k] = Mix3(v[k - 1], v[k], v[k + 1]);
    return p;
}
