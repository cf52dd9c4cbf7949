/*
 * Fits circles and arcs through three points and derives smooth curve handles at a vertex. The
 * circle's centre is where the perpendicular bisectors of a-b and b-c meet; the arc adds the
 * directions of its ends and orders them by testing the middle point. The handles use directions
 * only, placed at right angles to the bisector of the two neighbours.
 */
#include "engine/geometry/CirclesFromPoints.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"

#include <cmath>
#include <utility>

namespace {

// The perpendicular bisector of two points: v = slope * h + offset, or h = offset when the
// points share v.
struct Bisector {
    bool constantH;
    double slope;
    double offset;
};

Bisector BisectorOf(const CoordPoint& a, const CoordPoint& b)
{
    const double mh = (double(a.h) + b.h) / 2;
    if (a.v == b.v)
        return {true, 0, mh};
    // The slope is at right angles to the segment: (v, h) points (0, 0) and (10, 10) give s = -1
    // and offset 5 + 5 = 10.
    const double s = (double(a.h) - b.h) / (double(b.v) - a.v);
    return {false, s, (double(a.v) + b.v) / 2 - s * mh};
}

// The counter-clockwise sweep from start to end does not pass through middle.
bool SweepMisses(float start, float middle, float end)
{
    // The first half handles a sweep that does not cross 0, the second one that does: from 350 to
    // 20, a middle of 100 is missed.
    return (start < end && (middle < start || end < middle)) || (middle < start && end < middle);
}

float NonZeroAngle(float angle)
{
    return angle == 0 ? 360.0f : angle;
}

// The shorter way round between two angles in [0, 360]: 350 and 10 differ by 340, which becomes
// 20.
float Separation(float a, float b)
{
    float d = std::fabs(a - b);
    if (d > 180.0f)
        d = 360.0f - d;
    return d;
}

} // namespace

bool CircleFromThreePoints(CoordPoint& centre, float& radius, const CoordPoint& a,
    const CoordPoint& b, const CoordPoint& c)
{
    if (a == b || a == c || b == c)
        return false;
    const Bisector first = BisectorOf(a, b);
    const Bisector second = BisectorOf(b, c);
    double v, h;
    if (!first.constantH && !second.constantH) {
        // Parallel bisectors mean the three points are in line; dividing by so small a difference
        // would throw the centre far away.
        if (std::fabs(first.slope - second.slope) < 1e-10)
            return false;
        h = (second.offset - first.offset) / (first.slope - second.slope);
        v = first.slope * h + first.offset;
    } else if (first.constantH && !second.constantH) {
        h = first.offset;
        v = second.slope * h + second.offset;
    } else if (!first.constantH) {
        h = second.offset;
        v = first.slope * h + first.offset;
    } else {
        return false;
    }
    centre = CoordPoint(float(v), float(h));
    radius = PointDistance(centre, a);
    return true;
}

bool ArcFromThreePoints(CoordPoint& centre, float& radius, float& startAngle, float& endAngle,
    const CoordPoint& a, const CoordPoint& b, const CoordPoint& c)
{
    // Working in locals leaves the outputs untouched on failure, and keeps a, b and c intact until
    // their last use.
    CoordPoint m;
    float r;
    if (!CircleFromThreePoints(m, r, a, b, c))
        return false;
    float start = PointAngle(a - m);
    float end = PointAngle(c - m);
    if (SweepMisses(start, PointAngle(b - m), end))
        std::swap(start, end);
    centre = m;
    radius = r;
    startAngle = start;
    endAngle = end;
    return true;
}

void OrderAngleTriple(float& first, float& middle, float& last)
{
    if (!SweepMisses(first, middle, last))
        return;
    const float oldFirst = first;
    first = last;
    last = oldFirst;
    middle = oldFirst;
}

void ComputeSmoothHandles(const CoordPoint& previous, const CoordPoint& vertex,
    const CoordPoint& next, CoordPoint& towardsPrevious, CoordPoint& towardsNext)
{
    const float rawPrevious = AxisAlignedAngle(previous - vertex);
    const float rawNext = AxisAlignedAngle(next - vertex);
    float a0 = NonZeroAngle(rawPrevious);
    float a2 = NonZeroAngle(rawNext);
    // A neighbour on the vertex is placed opposite the other one. The second test must follow the
    // first: with both on the vertex, a2 is then taken from the a0 just set.
    if (vertex == previous)
        a0 = NonZeroAngle(NormalizeAngle(a2 + 180.0f));
    if (vertex == next)
        a2 = NonZeroAngle(NormalizeAngle(a0 + 180.0f));

    // Half the sum bisects the two directions or points the opposite way; either gives the same
    // pair of perpendiculars. With a0 = 180 and a2 = 90, mid is 135, c1 225 and c2 45; c1 is
    // nearer to a0, so it goes to the previous side.
    const float mid = NormalizeAngle(a0 + a2) * 0.5f;
    const float c1 = NonZeroAngle(NormalizeAngle(mid + 90.0f));
    const float c2 = NonZeroAngle(NormalizeAngle(mid - 90.0f));
    float previousDirection = c2, nextDirection = c1;
    if (Separation(c1, a0) < Separation(c2, a0))
        std::swap(previousDirection, nextDirection);

    // Each handle scales with its own neighbour's distance: 100 gives 39.5, and a coinciding
    // neighbour still gives 0.5.
    const float previousLength = float(0.39 * PointDistance(previous, vertex) + 0.5);
    const float nextLength = float(0.39 * PointDistance(next, vertex) + 0.5);
    CoordPoint offset;
    RotateVectorByAngle(previousDirection, offset, CoordPoint(0, previousLength));
    CoordPoint first = vertex + offset;
    RotateVectorByAngle(nextDirection, offset, CoordPoint(0, nextLength));
    CoordPoint second = vertex + offset;
    // Both neighbours in one direction. A neighbour on the vertex has no direction of its own
    // (its angle reads 0), so it never takes part.
    if (rawPrevious == rawNext && !(vertex == previous) && !(vertex == next))
        std::swap(first, second);
    towardsPrevious = first;
    towardsNext = second;
}
