#include "engine/geometry/PathSegments.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr float kBoundsMargin = 1.52587890625e-05f;

// An accepted intersection and its bearing on each arc (unused for lines).
struct Candidate {
    CoordPoint point;
    float bearingA;
    float bearingB;
};

// Appends the two pieces of seg cut at x, unless x lies at one of its ends.
bool CutSegment(
    const SegmentRecord& seg, const CoordPoint& x, float bearing, SegmentArray& pieces, float scale)
{
    if (PointsNearlyEqual(x, seg.fStart, scale) || PointsNearlyEqual(x, seg.fEnd, scale))
        return false;
    const bool arc = seg.fKind != SegmentRecord::kLine;
    SegmentRecord first = seg;
    first.fStart = x;
    first.fStartMarker = SegmentRecord::kCutMarker;
    if (arc)
        first.fSweepStart = bearing;
    SegmentRecord second = seg;
    second.fEnd = x;
    second.fEndMarker = SegmentRecord::kCutMarker;
    if (arc)
        second.fSweepEnd = bearing;
    pieces.Append(first);
    pieces.Append(second);
    return true;
}

// The cutting rule shared by the exact operations: both arrays are cleared, then each accepted
// candidate cuts both segments. cuts, when given, receives the points at which something was
// written.
bool CutAtCandidates(const SegmentRecord& a, const SegmentRecord& b, const Candidate* candidates,
    int count, SegmentArray& piecesA, SegmentArray& piecesB, bool allIntersections, float scale,
    std::vector<CoordPoint>* cuts = nullptr)
{
    piecesA.SetCount(0);
    piecesB.SetCount(0);
    bool wrote = false;
    for (int i = 0; i < count; ++i) {
        const Candidate& c = candidates[i];
        const bool cutA = CutSegment(a, c.point, c.bearingA, piecesA, scale);
        const bool cutB = CutSegment(b, c.point, c.bearingB, piecesB, scale);
        if (cutA || cutB) {
            wrote = true;
            if (cuts)
                cuts->push_back(c.point);
            if (!allIntersections)
                return true;
        }
    }
    return wrote;
}

bool EndsCoincide(const SegmentRecord& a, const SegmentRecord& b, float scale)
{
    return PointsNearlyEqual(a.fStart, b.fStart, scale)
        || PointsNearlyEqual(a.fStart, b.fEnd, scale) || PointsNearlyEqual(a.fEnd, b.fStart, scale)
        || PointsNearlyEqual(a.fEnd, b.fEnd, scale);
}

// A line whose two ends are the arc's two ends, in either order.
bool LineSpansArc(const SegmentRecord& line, const SegmentRecord& arc, float scale)
{
    return (PointsNearlyEqual(line.fStart, arc.fStart, scale)
               && PointsNearlyEqual(line.fEnd, arc.fEnd, scale))
        || (PointsNearlyEqual(line.fStart, arc.fEnd, scale)
            && PointsNearlyEqual(line.fEnd, arc.fStart, scale));
}

CoordRect GrownBounds(const SegmentRecord& line)
{
    CoordRect r = PointsToCoordRect(line.fStart, line.fEnd);
    r.top -= kBoundsMargin;
    r.left -= kBoundsMargin;
    r.bottom += kBoundsMargin;
    r.right += kBoundsMargin;
    return r;
}

bool LineArc(const SegmentRecord& line, const SegmentRecord& arc, SegmentArray& linePieces,
    SegmentArray& arcPieces, bool allIntersections, float scale, bool elliptical,
    std::vector<CoordPoint>* cuts)
{
    if (LineSpansArc(line, arc, scale))
        return false;
    const double cv = arc.fCentre.v, ch = arc.fCentre.h;
    const CoordPoint p = line.fStart, q = line.fEnd;
    double roots[2][2]; // (v, h) of each root, +sqrt first
    double r1, r2;
    if (!elliptical) {
        const double R = arc.fRadii.h;
        if (p.v == q.v) {
            const double y0 = p.v;
            if (!SolveQuadratic(
                    1, -2 * ch, cv * cv + ch * ch + y0 * y0 - 2 * y0 * cv - R * R, r1, r2))
                return false;
            roots[0][0] = roots[1][0] = y0;
            roots[0][1] = r1;
            roots[1][1] = r2;
        } else if (p.h == q.h) {
            const double x0 = p.h;
            if (!SolveQuadratic(
                    1, -2 * cv, cv * cv + ch * ch + x0 * x0 - 2 * x0 * ch - R * R, r1, r2))
                return false;
            roots[0][1] = roots[1][1] = x0;
            roots[0][0] = r1;
            roots[1][0] = r2;
        } else {
            const double m = double(q.v - p.v) / double(q.h - p.h);
            const double t = p.v - p.h * m;
            if (!SolveQuadratic(m * m + 1, 2 * m * t - 2 * ch - 2 * cv * m,
                    t * t + ch * ch + cv * cv - 2 * cv * t - R * R, r1, r2))
                return false;
            roots[0][1] = r1;
            roots[0][0] = m * r1 + t;
            roots[1][1] = r2;
            roots[1][0] = m * r2 + t;
        }
    } else {
        const double rh = arc.fRadii.h, rv = arc.fRadii.v;
        const double s = AngleSin(arc.fRotation), c = AngleCos(arc.fRotation);
        const double A = s * s * rv * rv + rh * rh * c * c;
        const double C = rh * rh * s * s + c * c * rv * rv;
        const double B = (rv * rv - rh * rh) * 2 * c * s;
        const double k = rh * rh * rv * rv;
        if (p.v == q.v) {
            const double y = p.v - cv;
            if (!SolveQuadratic(C, B * y, A * y * y - k, r1, r2))
                return false;
            roots[0][0] = roots[1][0] = p.v;
            roots[0][1] = ch + r1;
            roots[1][1] = ch + r2;
        } else if (p.h == q.h) {
            const double x = p.h - ch;
            if (!SolveQuadratic(A, B * x, C * x * x - k, r1, r2))
                return false;
            roots[0][1] = roots[1][1] = p.h;
            roots[0][0] = cv + r1;
            roots[1][0] = cv + r2;
        } else {
            const double m = double(q.v - p.v) / double(q.h - p.h);
            const double e = (p.v - cv) - m * (p.h - ch);
            if (!SolveQuadratic(
                    A * m * m + B * m + C, B * e + 2 * m * e * A, A * e * e - k, r1, r2))
                return false;
            roots[0][1] = ch + r1;
            roots[0][0] = cv + m * r1 + e;
            roots[1][1] = ch + r2;
            roots[1][0] = cv + m * r2 + e;
        }
    }

    Candidate accepted[2];
    int count = 0;
    for (const auto& root : roots) {
        const CoordPoint x {float(root[0]), float(root[1])};
        float bearing = 0;
        const bool onArc = elliptical
            ? AngleWithinEllipticalArc(x, arc.fCentre, bearing, arc.fSweepStart, arc.fSweepEnd,
                arc.fRotation, arc.fRadii.h, arc.fRadii.v)
            : AngleWithinArc(x, arc.fCentre, bearing, arc.fSweepStart, arc.fSweepEnd);
        if (onArc && PointInSegmentBounds(line.fStart, line.fEnd, x))
            accepted[count++] = Candidate {x, 0, bearing};
    }
    return CutAtCandidates(
        line, arc, accepted, count, linePieces, arcPieces, allIntersections, scale, cuts);
}

// The second segment, an elliptical arc, flattened into chords, each cut exactly against the
// first; the cut points are then checked against the second arc and cut into it.
bool ArcAgainstFlattenedArc(const SegmentRecord& first, const SegmentRecord& second,
    SegmentArray& firstPieces, SegmentArray& secondPieces, bool allIntersections, float scale)
{
    std::vector<CoordPoint> points;
    FlattenEllipticalArc(points, second.fCentre, true, second.fRadii.h, second.fRadii.v,
        second.fSweepStart, second.fSweepEnd, second.fRotation);
    const bool firstElliptical = first.fKind == SegmentRecord::kEllipticalArc;
    SegmentArray chordPieces, chordCuts;
    std::vector<CoordPoint> cuts;
    bool met = false; // a chord has met the first segment
    bool found = false; // a cut has been made in the second
    for (size_t i = 0; i + 1 < points.size() && (allIntersections || !found); ++i) {
        SegmentRecord chord;
        chord.fKind = SegmentRecord::kLine;
        chord.fStart = points[i];
        chord.fEnd = points[i + 1];
        cuts.clear();
        LineArc(chord, first, chordPieces, chordCuts, false, scale, firstElliptical, &cuts);
        if (!cuts.empty()) {
            // The first array holds the cuts of the last chord that met the first segment.
            firstPieces.SetCount(0);
            for (const SegmentRecord& piece : chordCuts)
                firstPieces.Append(piece);
        }
        for (const CoordPoint& x : cuts) {
            if (!met) {
                // The second array collects the cuts of this call only.
                secondPieces.SetCount(0);
                met = true;
            }
            float bearing = 0;
            if (!AngleWithinEllipticalArc(x, second.fCentre, bearing, second.fSweepStart,
                    second.fSweepEnd, second.fRotation, second.fRadii.h, second.fRadii.v))
                continue;
            if (!allIntersections
                && (PointsNearlyEqual(x, second.fStart, scale)
                    || PointsNearlyEqual(x, second.fEnd, scale)))
                continue;
            if (CutSegment(second, x, bearing, secondPieces, scale))
                found = true;
        }
    }
    return met && (firstPieces.GetCount() > 0 || secondPieces.GetCount() > 0);
}

SegmentRecord MakeLine(const CoordPoint& from, const CoordPoint& to)
{
    SegmentRecord r;
    r.fKind = SegmentRecord::kLine;
    r.fStart = from;
    r.fEnd = to;
    r.fReserved = 1;
    return r;
}

} // namespace

void BuildRoundRectSegments(const CoordPoint corners[4], const CoordPoint& rotationCentre,
    int cornerStyle, const CoordPoint& radii, std::vector<SegmentRecord>& records, float angle)
{
    const float rv = radii.v, rh = radii.h;
    const CoordPoint tl = corners[0], tr = corners[1], br = corners[2], bl = corners[3];
    const int32_t arcKind = (rv == rh && cornerStyle != 3) ? SegmentRecord::kCircularArc
                                                           : SegmentRecord::kEllipticalArc;
    auto turn = [&](const CoordPoint& p) {
        CoordPoint out;
        RotatePointByAngle(angle, out, p, rotationCentre);
        return out;
    };
    auto line = [&](const CoordPoint& from, const CoordPoint& to) {
        records.push_back(MakeLine(turn(from), turn(to)));
    };
    auto arc = [&](const CoordPoint& from, const CoordPoint& to, const CoordPoint& centre,
                   float sweepStart, float sweepEnd) {
        SegmentRecord r;
        r.fKind = arcKind;
        r.fStart = turn(from);
        r.fEnd = turn(to);
        r.fCentre = turn(centre);
        r.fRadii = radii;
        r.fRotation = angle;
        r.fSweepStart = sweepStart;
        r.fSweepEnd = sweepEnd;
        if (arcKind == SegmentRecord::kCircularArc) {
            r.fSweepStart = NormalizeAngle(sweepStart - angle);
            r.fSweepEnd = NormalizeAngle(sweepEnd - angle);
        }
        r.fReserved = 1;
        records.push_back(r);
    };
    const CoordPoint dh(0, rh), dv(rv, 0);
    line(tl + dh, tr - dh);
    arc(tr - dh, tr + dv, tr + CoordPoint(rv, -rh), 90, 0);
    line(tr + dv, br - dv);
    arc(br - dv, br - dh, br - CoordPoint(rv, rh), 180, 90);
    line(br - dh, bl + dh);
    arc(bl + dh, bl - dv, bl + CoordPoint(-rv, rh), 270, 180);
    line(bl - dv, tl + dv);
    arc(tl + dv, tl + dh, tl + CoordPoint(rv, rh), 0, 270);
}

void MakeEllipseSegmentRecord(const CoordPoint& centre, const CoordPoint& radii, uint8_t flag,
    SegmentRecord& record, float rotation)
{
    record = SegmentRecord();
    const bool circle = radii.v == radii.h;
    record.fKind = circle ? SegmentRecord::kCircularArc : SegmentRecord::kEllipticalArc;
    CoordPoint start(centre.v, centre.h + radii.h);
    if (rotation != 0 && !circle)
        RotatePointByAngle(rotation, start, start, centre);
    record.fStart = start;
    record.fEnd = start;
    record.fSweepStart = 90;
    record.fSweepEnd = 90;
    record.fRadii = radii;
    record.fCentre = centre;
    record.fRotation = rotation;
    record.fReserved = 1;
    record.fFlag = flag;
}

bool IntersectSegmentsByKind(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale)
{
    switch (256 * a.fKind + b.fKind) {
    case 0x101:
        return IntersectLineLine(a, b, piecesA, piecesB, allIntersections, scale);
    case 0x115:
        return IntersectLineCircularArc(a, b, piecesA, piecesB, allIntersections, scale);
    case 0x1501:
        return IntersectLineCircularArc(b, a, piecesB, piecesA, allIntersections, scale);
    case 0x116:
        return IntersectLineEllipticalArc(a, b, piecesA, piecesB, allIntersections, scale);
    case 0x1601:
        return IntersectLineEllipticalArc(b, a, piecesB, piecesA, allIntersections, scale);
    case 0x1515:
        return IntersectCircularArcs(a, b, piecesA, piecesB, allIntersections, scale);
    case 0x1516:
        return IntersectCircularEllipticalArcs(a, b, piecesA, piecesB, allIntersections, scale);
    case 0x1615:
        return IntersectCircularEllipticalArcs(b, a, piecesB, piecesA, allIntersections, scale);
    case 0x1616:
        return IntersectEllipticalArcs(a, b, piecesA, piecesB, allIntersections, scale);
    default:
        return false;
    }
}

bool IntersectLineLine(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale)
{
    if (EndsCoincide(a, b, scale))
        return false;
    CoordRect overlap;
    if (!SectValidCoordRects(GrownBounds(a), GrownBounds(b), overlap))
        return false;
    CoordPoint x;
    if (!IntersectLines(a.fStart, a.fEnd, b.fStart, b.fEnd, x))
        return false;
    Candidate candidate {x, 0, 0};
    const bool onBoth
        = PointInSegmentBounds(a.fStart, a.fEnd, x) && PointInSegmentBounds(b.fStart, b.fEnd, x);
    return CutAtCandidates(
        a, b, &candidate, onBoth ? 1 : 0, piecesA, piecesB, allIntersections, scale);
}

bool IntersectLineCircularArc(const SegmentRecord& line, const SegmentRecord& arc,
    SegmentArray& linePieces, SegmentArray& arcPieces, bool allIntersections, float scale)
{
    return LineArc(line, arc, linePieces, arcPieces, allIntersections, scale, false, nullptr);
}

bool IntersectLineEllipticalArc(const SegmentRecord& line, const SegmentRecord& arc,
    SegmentArray& linePieces, SegmentArray& arcPieces, bool allIntersections, float scale)
{
    return LineArc(line, arc, linePieces, arcPieces, allIntersections, scale, true, nullptr);
}

bool IntersectCircularArcs(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale)
{
    const CoordPoint c1 = a.fCentre, c2 = b.fCentre;
    if (PointsNearlyEqual(c1, c2, scale))
        return false;
    const double r1 = a.fRadii.h, r2 = b.fRadii.h;
    const double dv = double(c2.v) - c1.v, dh = double(c2.h) - c1.h;
    const double d = SafeHypot(dv, dh);
    if (d >= r1 + r2)
        return false;

    // Solved with the second centre on the horizontal or the vertical through the first, then
    // turned back about the first centre.
    const bool turned = dv != 0 && dh != 0;
    double sinPhi = 0, cosPhi = 1;
    double sv = dv, sh = dh;
    if (turned) {
        const double phi = std::atan(dv / dh);
        sinPhi = std::sin(phi);
        cosPhi = std::cos(phi);
        sv = 0;
        sh = dh < 0 ? -d : d;
    }
    double roots[2][2]; // offsets (v, h) from the first centre
    double x1, x2;
    if (sv == 0) {
        const double k = (r1 * r1 - r2 * r2 + sh * sh) / (2 * sh);
        if (!SolveQuadratic(1, 0, k * k - r1 * r1, x1, x2))
            return false;
        roots[0][0] = x1;
        roots[1][0] = x2;
        roots[0][1] = roots[1][1] = k;
    } else {
        const double k = (r1 * r1 - r2 * r2 + sv * sv) / (2 * sv);
        if (!SolveQuadratic(1, 0, k * k - r1 * r1, x1, x2))
            return false;
        roots[0][1] = x1;
        roots[1][1] = x2;
        roots[0][0] = roots[1][0] = k;
    }

    Candidate accepted[2];
    int count = 0;
    for (const auto& root : roots) {
        const double ov = root[0] * cosPhi + root[1] * sinPhi;
        const double oh = root[1] * cosPhi - root[0] * sinPhi;
        const CoordPoint x(float(c1.v + ov), float(c1.h + oh));
        float bearingA = 0, bearingB = 0;
        if (AngleWithinArc(x, c1, bearingA, a.fSweepStart, a.fSweepEnd)
            && AngleWithinArc(x, c2, bearingB, b.fSweepStart, b.fSweepEnd))
            accepted[count++] = Candidate {x, bearingA, bearingB};
    }
    return CutAtCandidates(a, b, accepted, count, piecesA, piecesB, allIntersections, scale);
}

bool IntersectCircularEllipticalArcs(const SegmentRecord& circular, const SegmentRecord& elliptical,
    SegmentArray& circularPieces, SegmentArray& ellipticalPieces, bool allIntersections,
    float scale)
{
    return ArcAgainstFlattenedArc(
        circular, elliptical, circularPieces, ellipticalPieces, allIntersections, scale);
}

bool IntersectEllipticalArcs(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale)
{
    return ArcAgainstFlattenedArc(a, b, piecesA, piecesB, allIntersections, scale);
}

bool SolveQuadratic(double a, double b, double c, double& r1, double& r2)
{
    const double d = b * b - 4 * a * c;
    if (d < 0)
        return false;
    const double s = d == 0 ? 0 : std::sqrt(d);
    r1 = -b / (2 * a) + s / (2 * a);
    r2 = -b / (2 * a) - s / (2 * a);
    return true;
}

void FlattenEllipticalArc(std::vector<CoordPoint>& points, const CoordPoint& centre, bool fine,
    float rh, float rv, float sweepStart, float sweepEnd, float rotation)
{
    points.clear();
    if (rh < 0 || rv < 0)
        return;
    try {
        if (rh < 2 && rv < 2) {
            points.assign(2, centre);
            return;
        }
        const float from = NormalizeAngle(90 - sweepStart);
        float to = NormalizeAngle(90 - sweepEnd);
        if (to == from)
            to += 360;
        if (to < from)
            to += 360;
        float step = std::max(500 / (rh + rv + 1), fine ? 1.5f : 20.0f);
        if (to - from < step)
            step = (to - from) / 5;

        const bool turned = rotation != 0;
        const TSinCos sinCos(rotation);
        auto at = [&](float x) {
            CoordPoint p(float(centre.v + rv * AngleSin(x)), float(centre.h + rh * AngleCos(x)));
            if (turned)
                RotatePoint(p, p, sinCos, centre);
            return p;
        };
        const double steps = (to - from) / step;
        const size_t expected = (steps > 0 && steps < 1024) ? size_t(steps) + 2 : 16;
        points.reserve((expected + 15) / 16 * 16);
        // The step can fall below the spacing of floats near the start: stop when x stands still.
        for (float x = from; x < to;) {
            points.push_back(at(x));
            const float next = x + step;
            if (!(next > x))
                break;
            x = next;
        }
        points.push_back(at(to));
    } catch (const std::bad_alloc&) {
        points.clear();
    }
}
