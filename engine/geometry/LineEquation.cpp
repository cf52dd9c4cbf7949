/*
 * Works out feet of perpendiculars, intersections, reflections and parallel offsets of lines given
 * by two points. The class stores v = slope * h + intercept, and marks an upright line by an
 * infinite slope, with intercept then holding its h; its methods must check for that before using
 * the equation. The free functions start from the points themselves and need no stored line.
 */
#include "engine/geometry/LineEquation.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Both ends are excluded, so equal bounds have nothing between them.
bool StrictlyBetween(float x, float a, float b)
{
    return a < b ? (a < x && x < b) : (b < x && x < a);
}

} // namespace

LineEquation::LineEquation(const CoordPoint& first, const CoordPoint& second)
    : p1(first)
    , p2(second)
{
    const float dv = p2.v - p1.v;
    const float dh = p2.h - p1.h;
    // Two equal points also land here and get a positive infinite slope, so HasLength is what
    // tells them from an upright line.
    if (dh == 0)
        slope = dv < 0 ? -kInfinity : kInfinity;
    else
        slope = double(dv / dh);
    intercept = std::isinf(slope) ? double(p1.h) : p1.v - slope * p1.h;
}

void LineEquation::Clear()
{
    *this = LineEquation();
}

bool LineEquation::HasLength() const
{
    return !(p1.v == p2.v && p1.h == p2.h);
}

bool LineEquation::IsVertical() const
{
    return std::isinf(slope);
}

// Returns 1 when p has the larger v, or the larger h for an upright line, 0 exactly on it and -1
// otherwise. The order of the two points does not matter.
int LineEquation::SideOfPoint(const CoordPoint& p) const
{
    if (IsVertical()) {
        if (intercept < p.h)
            return 1;
        return intercept == p.h ? 0 : -1;
    }
    const double y = slope * p.h + intercept;
    if (y < p.v)
        return 1;
    return y == p.v ? 0 : -1;
}

CoordPoint LineEquation::PerpendicularFoot(const CoordPoint& p) const
{
    if (!HasLength())
        return CoordPoint(p.v, p1.h);
    const double dv = double(p2.v) - p1.v, dh = double(p2.h) - p1.h;
    // t is not clamped: below 0 or above 1 the foot lies on the line's extension, beyond the
    // segment.
    const double t = ((double(p.v) - p1.v) * dv + (double(p.h) - p1.h) * dh) / (dv * dv + dh * dh);
    return CoordPoint(float(p1.v + t * dv), float(p1.h + t * dh));
}

double LineEquation::DistanceToPoint(const CoordPoint& p) const
{
    return PointDistance(p, PerpendicularFoot(p));
}

CoordPoint LineEquation::Intersect(const LineEquation& a, const LineEquation& b)
{
    double v, h;
    if (!a.IsVertical() && !b.IsVertical()) {
        // Equal slopes divide by zero and yield an infinite or NaN point, so callers must check
        // that the result is finite, as SegmentsCross does.
        h = (a.intercept - b.intercept) / (b.slope - a.slope);
        v = a.slope * h + a.intercept;
    } else if (!a.IsVertical()) {
        h = b.intercept;
        v = a.slope * h + a.intercept;
    } else if (!b.IsVertical()) {
        h = a.intercept;
        v = b.slope * h + b.intercept;
    } else {
        v = h = kInfinity;
    }
    return CoordPoint(float(v), float(h));
}

bool LineEquation::SegmentsCross(const LineEquation& a, const LineEquation& b)
{
    const CoordPoint x = Intersect(a, b);
    if (!std::isfinite(x.v) || !std::isfinite(x.h))
        return false;
    return StrictlyBetween(x.h, a.p1.h, a.p2.h) && StrictlyBetween(x.v, a.p1.v, a.p2.v)
        && StrictlyBetween(x.h, b.p1.h, b.p2.h) && StrictlyBetween(x.v, b.p1.v, b.p2.v);
}

bool LineEquation::IsParallel(const LineEquation& a, const LineEquation& b)
{
    // Needed because upright lines may hold opposite infinities, whose arctangents lie pi apart.
    if (a.IsVertical() && b.IsVertical())
        return true;
    // Comparing angles keeps the tolerance, 0.0001 radians, even for steep lines, where slopes
    // differ widely.
    return std::fabs(std::atan(a.slope) - std::atan(b.slope)) < 0.0001;
}

bool PerpendicularFoot(
    const CoordPoint& p, const CoordPoint& a, const CoordPoint& b, CoordPoint& out)
{
    // The two axis-parallel cases avoid dividing by a zero run or a zero slope. Coinciding a and b
    // take this branch as well.
    if (a.h == b.h) {
        out = CoordPoint(p.v, a.h);
    } else if (a.v == b.v) {
        out = CoordPoint(a.v, p.h);
    } else {
        const double m = (double(b.v) - a.v) / (double(b.h) - a.h);
        const double m2 = -1.0 / m;
        const double c2 = p.v - m2 * p.h;
        // Equates the line with its perpendicular through p. For a line through (0, 0) and (1, 1)
        // and p at v = 0, h = 2: m2 = -1, c2 = 2, h = -2 / -2 = 1 and v = 1.
        const double h = ((a.v - m * a.h) - c2) / (m2 - m);
        out = CoordPoint(float(m2 * h + c2), float(h));
    }
    return true;
}

bool IntersectLines(const CoordPoint& a1, const CoordPoint& a2, const CoordPoint& b1,
    const CoordPoint& b2, CoordPoint& out)
{
    // Verticality is a flag of its own: no finite slope stands for it.
    const bool aVertical = a1.h == a2.h;
    const bool bVertical = b1.h == b2.h;
    double ma = 0, ca = 0, mb = 0, cb = 0;
    if (!aVertical) {
        ma = (double(a2.v) - a1.v) / (double(a2.h) - a1.h);
        ca = a1.v - ma * a1.h;
    }
    if (!bVertical) {
        mb = (double(b2.v) - b1.v) / (double(b2.h) - b1.h);
        cb = b1.v - mb * b1.h;
    }
    if ((aVertical && bVertical) || (!aVertical && !bVertical && ma == mb)) {
        // Parallel and coincident lines return false but still write out, so the return value must
        // be checked before using the point.
        out = a2;
        return false;
    }
    double v, h;
    if (aVertical) {
        h = a1.h;
        v = mb * h + cb;
    } else if (bVertical) {
        h = b1.h;
        v = ma * h + ca;
    } else {
        h = (ca - cb) / (mb - ma);
        v = h * mb + cb;
    }
    out = CoordPoint(float(v), float(h));
    return true;
}

CoordPoint ReflectPoint(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b)
{
    CoordPoint foot;
    PerpendicularFoot(p, a, b, foot);
    const CoordPoint d = foot - p;
    return CoordPoint(p.v + 2 * d.v, p.h + 2 * d.h);
}

void OffsetSegment(const CoordPoint& p1, const CoordPoint& p2, int mode, float distance,
    CoordPoint* q1, CoordPoint* q2, CoordPoint* r1, CoordPoint* r2)
{
    // All four outputs are required; if one is null, none is written.
    if (!q1 || !q2 || !r1 || !r2)
        return;
    CoordPoint o;
    // The offset points to the right of travel when v grows downwards: +v for a segment towards
    // +h, -h for one towards +v.
    if (p1.v == p2.v) {
        o = CoordPoint(distance, 0);
        if (p2.h < p1.h)
            o = -o;
    } else if (p1.h == p2.h) {
        o = CoordPoint(0, distance);
        if (p1.v < p2.v)
            o = -o;
    } else {
        RotateVectorByAngle(PointAngle(p2 - p1), o, CoordPoint(distance, 0));
    }
    // Mode 2 straddles the segment, mode 1 offsets to the other side, and other modes keep the
    // side chosen above. For a segment along +h at v = 0 and distance 4, q and r lie at 2 and -2,
    // at -4 and 0, or at 4 and 0. In mode 2, r1 and r2 must not alias p1 and p2, which are read
    // again for q.
    if (mode == 2) {
        o = CoordPoint(o.v * 0.5f, o.h * 0.5f);
        *r1 = p1 - o;
        *r2 = p2 - o;
    } else {
        *r1 = p1;
        *r2 = p2;
        if (mode == 1)
            o = -o;
    }
    *q1 = p1 + o;
    *q2 = p2 + o;
}
