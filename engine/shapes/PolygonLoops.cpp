/*
 * Cuts a closed outline into loops that do not cross themselves. Build orients the vertices,
 * collects their positions as the first loop, then works through the loop list, replacing a loop
 * that crosses itself with the two parts on either side of the crossing. The parts join the end of
 * the list and are scanned in their turn, since they may still cross.
 */
#include "engine/shapes/PolygonLoops.h"

#include "engine/geometry/LineEquation.h"
#include "engine/shapes/DBPoint.h"

#include <algorithm>
#include <cstddef>

namespace {

// The first pair of edges of the loop that cross, sharing no vertex; false when none do.
bool FindCrossing(const LoopPoints& c, size_t& s, size_t& i)
{
    const size_t n = c.size();
    // A crossing pair is symmetric, so it is met first with i > s.
    for (s = 0; s < n; ++s) {
        const size_t s1 = (s + 1) % n;
        for (i = s + 1; i < n; ++i) {
            const size_t i1 = (i + 1) % n;
            if (s == i || s == i1 || s1 == i || s1 == i1)
                continue;
            // Two edges that run between the same positions in the same direction are not taken as
            // a crossing.
            if (c[s] == c[i] && c[s1] == c[i1])
                continue;
            if (LineEquation::SegmentsCross(LineEquation(c[s], c[s1]), LineEquation(c[i], c[i1])))
                return true;
        }
    }
    return false;
}

} // namespace

// The input must be a different object from out, which is emptied before the input is copied.
void PolygonLoops::Build(PolygonLoops& out, const PolygonLoops& input)
{
    out.fVertices.clear();
    out.fLoops.clear();
    out.fVertices = input.fVertices;
    if (!IsCounterClockwise(CollectLoopPoints(input.fVertices)))
        std::reverse(out.fVertices.begin(), out.fVertices.end());
    out.fLoops.push_back(CollectLoopPoints(out.fVertices));

    // Loops before the one that was split have been scanned and are unchanged, so the scan
    // resumes where that loop stood.
    size_t k = 0;
    while (k < out.fLoops.size()) {
        size_t s, i;
        if (!FindCrossing(out.fLoops[k], s, i)) {
            ++k;
            continue;
        }
        // Taken out before the erase, because the two parts below are cut from it.
        const LoopPoints c = std::move(out.fLoops[k]);
        out.fLoops.erase(out.fLoops.begin() + std::ptrdiff_t(k));
        const size_t n = c.size();
        const CoordPoint x = LineEquation::Intersect(
            LineEquation(c[s], c[(s + 1) % n]), LineEquation(c[i], c[(i + 1) % n]));
        // One part skips from the crossing to the end of edge i, the other holds what lies
        // between. With four points, s = 0 and i = 2, they are c0, x, c3 and x, c1, c2.
        LoopPoints a(c.begin(), c.begin() + std::ptrdiff_t(s + 1));
        a.push_back(x);
        a.insert(a.end(), c.begin() + std::ptrdiff_t(i + 1), c.end());
        LoopPoints b;
        b.push_back(x);
        b.insert(b.end(), c.begin() + std::ptrdiff_t(s + 1), c.begin() + std::ptrdiff_t(i + 1));
        AddLoopCounterClockwise(out, a);
        AddLoopCounterClockwise(out, b);
    }
}

bool IsCounterClockwise(const LoopPoints& points)
{
    const size_t n = points.size();
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const CoordPoint& p = points[i];
        const CoordPoint& q = points[(i + 1) % n];
        // The sum is twice the signed area. The unit square (v, h) = (0,0), (1,0), (1,1), (0,1)
        // gives 2, so it counts as counter-clockwise; an empty loop gives 0.
        sum += (p.v + q.v) * (q.h - p.h);
    }
    return sum > 0;
}

LoopPoints CollectLoopPoints(const std::vector<DBPoint*>& vertices)
{
    LoopPoints points;
    points.reserve(vertices.size());
    for (const DBPoint* v : vertices)
        points.push_back(v->GetCoordPoint());
    return points;
}

void AddLoopCounterClockwise(PolygonLoops& record, const LoopPoints& loop)
{
    if (IsCounterClockwise(loop))
        record.GetLoops().push_back(loop);
    else
        record.GetLoops().emplace_back(loop.rbegin(), loop.rend());
}
