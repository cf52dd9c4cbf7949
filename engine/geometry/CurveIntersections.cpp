/*
 * Intersects lines, ellipses and cubic Beziers, splits Beziers, and turns an ellipse into Bezier
 * points. Two curves are intersected by halving both and dropping pairs whose boxes do not meet,
 * until the pieces are tiny. Each remaining pair is then solved as a whole curve against the short
 * chord of the other's piece, so parameters come out relative to the original curves. The cubic
 * solver behind that step also serves as the plain curve-with-line test.
 */
#include "engine/geometry/CurveIntersections.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/PointArithmetic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The sign is handled apart because std::pow gives NaN for a negative base with a fractional
// exponent.
double CubeRoot(double x)
{
    const double r = std::pow(std::fabs(x), 0.3333333333333333);
    return x < 0 ? -r : r;
}

DPoint Mix(const DPoint& a, const DPoint& b, double t)
{
    return DPoint {a.v + (b.v - a.v) * t, a.h + (b.h - a.h) * t};
}

DCoordRect Bounds(const DPoint p[4])
{
    // Boxes the control points, not the curve. A Bezier stays within the hull of its control
    // points, so boxes that do not meet prove that the curves do not.
    DCoordRect r {p[0].v, p[0].h, p[0].v, p[0].h};
    for (int i = 1; i < 4; ++i) {
        r.top = std::min(r.top, p[i].v);
        r.bottom = std::max(r.bottom, p[i].v);
        r.left = std::min(r.left, p[i].h);
        r.right = std::max(r.right, p[i].h);
    }
    return r;
}

bool AllFinite(const DPoint p[4])
{
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(p[i].v) || !std::isfinite(p[i].h))
            return false;
    }
    return true;
}

// The root whose point lies nearest to target (the first of equals).
int NearestRoot(const DPoint points[3], int count, const DPoint& target)
{
    int best = 0;
    float bestDistance = FLT_MAX;
    for (int i = 0; i < count; ++i) {
        const float d = float(DPointDistance(points[i], target));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The state shared by one recursive search: the two whole curves, the caller's output arrays,
// which it does not own, and the number of hits so far. Intersect narrows down pieces, and Leaf
// records hits.
struct CurvePair {
    const DPoint* curveA;
    const DPoint* curveB;
    DPoint* points;
    float* tA;
    float* tB;
    size_t capacity;
    size_t count;

    bool Full() const { return count >= capacity; }

    void Intersect(const DPoint a[4], const DPoint b[4])
    {
        // Tested on each entry, so Leaf can rely on a free slot at index count.
        if (Full())
            return;
        const DCoordRect boxA = Bounds(a), boxB = Bounds(b);
        if (!DRectsIntersect(boxA, boxB))
            return;
        const double limit = double(0.05f);
        // Both boxes must be under 0.05 in both directions before the chords stand in for the
        // pieces. Until then both curves are halved, giving four pairs.
        if (boxA.bottom - boxA.top >= limit || boxA.right - boxA.left >= limit
            || boxB.bottom - boxB.top >= limit || boxB.right - boxB.left >= limit) {
            DPoint a1[4], a2[4], b1[4], b2[4];
            SplitBezierAt(a, 0.5f, a1, a2);
            SplitBezierAt(b, 0.5f, b1, b2);
            Intersect(a1, b1);
            Intersect(a1, b2);
            Intersect(a2, b1);
            Intersect(a2, b2);
            return;
        }
        Leaf(a, b);
    }

    void Leaf(const DPoint a[4], const DPoint b[4])
    {
        DPoint roots[3];
        float t[3];
        const DPoint chordB[2] = {b[0], b[3]};
        // Solves the whole of curve A, not the piece a, so t needs no mapping back from the
        // subdivision. The chord acts as an endless line and may cut A elsewhere too; the root
        // nearest its midpoint is the one wanted.
        int n = IntersectBezierWithLine(curveA, chordB, roots, t);
        if (n == 0)
            return;
        const DPoint midB {(b[0].v + b[3].v) / 2, (b[0].h + b[3].h) / 2};
        int k = NearestRoot(roots, n, midB);
        const DPoint found = roots[k];
        const float foundT = t[k];
        for (size_t i = 0; i < count; ++i) {
            // Neighbouring pieces tend to find the same crossing again. Position and parameter
            // must both agree, so a point that curve A passes twice is kept once for each
            // parameter.
            if (DPointDistance(points[i], found) < 0.05 && std::fabs(tA[i] - foundT) < 1e-6)
                return;
        }
        // Written before the hit is confirmed. Since count rises only at the end, a failed search
        // on curve B leaves this slot to be overwritten.
        points[count] = found;
        tA[count] = foundT;

        const DPoint chordA[2] = {a[0], a[3]};
        n = IntersectBezierWithLine(curveB, chordA, roots, t);
        if (n == 0)
            return;
        k = NearestRoot(roots, n, found);
        tB[count] = t[k];
        ++count;
    }
};

} // namespace

// The ellipse is centred on the origin with its axes along v and h, so the line must be given
// relative to that. The line is endless: the parameter s is not limited to the stretch between its
// two points.
int IntersectLineWithEllipse(
    const CoordPoint& radii, const CoordPoint line[2], CoordPoint points[2])
{
    const float a = radii.v, b = radii.h;
    if (a == 0 || b == 0)
        return 0;
    const CoordPoint p1 = line[0];
    const CoordPoint d = line[1] - line[0];
    if (d.v == 0 && d.h == 0)
        return 0;
    const float a2 = a * a, b2 = b * b;
    // Putting p1 + s * d into the ellipse equation gives qa*s^2 + qb*s + qc = 0. For radii v 3, h
    // 5 and a line from (0, 0) to (0, 10), qa is 4, qb 0 and qc -1, so s is 0.5 and -0.5 and the
    // hits are at h 5 and -5.
    const float qa = d.v * d.v / a2 + d.h * d.h / b2;
    const float qb = 2 * (p1.v * d.v / a2 + p1.h * d.h / b2);
    const float qc = p1.v * p1.v / a2 + p1.h * p1.h / b2 - 1;
    const float disc = qb * qb - 4 * qa * qc;
    // Written as a negation so that NaN also counts as no intersection.
    if (!(disc >= 0))
        return 0;
    const float k = 1 / (2 * qa);
    const float root = std::sqrt(disc);
    const float s1 = (root - qb) * k;
    points[0] = CoordPoint(p1.v + s1 * d.v, p1.h + s1 * d.h);
    if (root == 0)
        return 1;
    const float s2 = (-qb - root) * k;
    points[1] = CoordPoint(p1.v + s2 * d.v, p1.h + s2 * d.h);
    return 2;
}

int IntersectBezierWithLine(
    const DPoint curve[4], const DPoint line[2], DPoint points[3], float t[3])
{
    const DPoint& p0 = curve[0];
    const DPoint& p1 = curve[1];
    const DPoint& p2 = curve[2];
    const DPoint& p3 = curve[3];
    // The curve as a polynomial in t, from the constant term up to the cubic one.
    const DPoint c[4] = {
        p0,
        {3 * p1.v - 3 * p0.v, 3 * p1.h - 3 * p0.h},
        {3 * p0.v - 6 * p1.v + 3 * p2.v, 3 * p0.h - 6 * p1.h + 3 * p2.h},
        {-p0.v + 3 * p1.v - 3 * p2.v + p3.v, -p0.h + 3 * p1.h - 3 * p2.h + p3.h},
    };
    const DPoint& p = line[0];
    const DPoint& q = line[1];
    // (lv, lh) is perpendicular to the line. Substituting the polynomial into the line's equation
    // leaves a cubic in t alone, whose roots are the crossings.
    const double lv = p.h - q.h, lh = q.v - p.v;
    const double a3 = lv * c[3].v + lh * c[3].h;
    const double a2 = lv * c[2].v + lh * c[2].h;
    const double a1 = lv * c[1].v + lh * c[1].h;
    const double a0 = lv * p0.v + lh * p0.h + (p.v - q.v) * p.h + (q.h - p.h) * p.v;

    // Slots left at -1 are dropped by the range test below, so the branches need not count their
    // roots.
    double roots[3] = {-1, -1, -1};
    if (a3 != 0) {
        const double A = a2 / a3, B = a1 / a3, C = a0 / a3;
        const double Q = (3 * B - A * A) / 9;
        const double R = (-2 * A * A * A + 9 * A * B - 27 * C) / 54;
        const double D = Q * Q * Q + R * R;
        // One real root, or a repeated one when S equals T. For x^3 - 3x + 2, Q and R are -1 and D
        // is 0, so S = T = -1 and the roots are -2 and 1.
        if (D >= 0) {
            const double sd = std::sqrt(D);
            const double S = CubeRoot(R + sd);
            const double T = CubeRoot(R - sd);
            roots[0] = -A / 3 + S + T;
            if (S == T)
                roots[1] = -A / 3 - (S + T) / 2;
        } else {
            // A negative D means Q is negative and R^2 is below -Q^3, so the square root is real
            // and the argument of acos lies within -1 and 1.
            const double theta = float(std::acos(R / std::sqrt(-Q * Q * Q)));
            const double m = 2 * std::sqrt(-Q);
            for (int k = 0; k < 3; ++k)
                roots[k] = m * std::cos((theta + k * 6.283185307179586) / 3) - A / 3;
        }
    } else if (a2 != 0) {
        const double disc = a1 * a1 - 4 * a2 * a0;
        if (disc >= 0) {
            const double s = std::sqrt(disc);
            roots[0] = (-a1 - s) / (2 * a2);
            roots[1] = (s - a1) / (2 * a2);
        }
    } else if (a1 != 0) {
        roots[0] = -a0 / a1;
    }

    int n = 0;
    for (double r : roots) {
        // Only the curve is bounded; the line runs on past p and q. The negated form also drops
        // NaN roots.
        if (!(r >= 0 && r <= 1))
            continue;
        const double r2 = r * r, r3 = r2 * r;
        points[n] = DPoint {c[0].v + r * c[1].v + r2 * c[2].v + r3 * c[3].v,
            c[0].h + r * c[1].h + r2 * c[2].h + r3 * c[3].h};
        t[n] = float(r);
        ++n;
    }
    return n;
}

int IntersectBeziers(const DPoint curveA[4], const DPoint curveB[4], DPoint points[], float tA[],
    float tB[], size_t capacity)
{
    // An infinite box might never shrink below the limit that ends the recursion.
    if (!AllFinite(curveA) || !AllFinite(curveB))
        return 0;
    // At most 255 hits are recorded, however large the capacity. They stay in the order found, not
    // sorted by parameter.
    CurvePair pair {curveA, curveB, points, tA, tB, std::min<size_t>(capacity, 255), 0};
    pair.Intersect(curveA, curveB);
    return int(pair.count);
}

void SplitBezierAt(const DPoint curve[4], float t, DPoint first[4], DPoint second[4])
{
    const double u = t;
    // Repeated interpolation between neighbours: at t 0.5, coordinates 0, 10, 20, 30 give 5, 15,
    // 25, then 10, 20, then 15. All of it is finished before the first write, so an output may be
    // the input array.
    const DPoint p01 = Mix(curve[0], curve[1], u);
    const DPoint p12 = Mix(curve[1], curve[2], u);
    const DPoint p23 = Mix(curve[2], curve[3], u);
    const DPoint p012 = Mix(p01, p12, u);
    const DPoint p123 = Mix(p12, p23, u);
    const DPoint p0123 = Mix(p012, p123, u);
    const DPoint p0 = curve[0], p3 = curve[3];
    first[0] = p0;
    first[1] = p01;
    first[2] = p012;
    first[3] = p0123;
    second[0] = p0123;
    second[1] = p123;
    second[2] = p23;
    second[3] = p3;
}

void SplitBezierAtMidpoint(const CoordPoint curve[4], CoordPoint first[4], CoordPoint second[4])
{
    const CoordPoint p0 = curve[0], p1 = curve[1], p2 = curve[2], p3 = curve[3];
    const CoordPoint f1((p0.v + p1.v) / 2, (p0.h + p1.h) / 2);
    const CoordPoint s2((p2.v + p3.v) / 2, (p2.h + p3.h) / 2);
    // A quarter of p1 + p2 is shared by both inner handles: f2 comes to (p0 + 2 p1 + p2) / 4, and
    // s1 mirrors it.
    const CoordPoint m((p1.v + p2.v) * 0.25f, (p1.h + p2.h) * 0.25f);
    const CoordPoint f2(f1.v * 0.5f + m.v, f1.h * 0.5f + m.h);
    const CoordPoint s1(s2.v * 0.5f + m.v, s2.h * 0.5f + m.h);
    const CoordPoint mid((f2.v + s1.v) / 2, (f2.h + s1.h) / 2);
    first[0] = p0;
    first[1] = f1;
    first[2] = f2;
    first[3] = mid;
    second[0] = mid;
    second[1] = s1;
    second[2] = s2;
    second[3] = p3;
}

void EllipseToBezierPoints(
    const CoordPoint& centre, const CoordPoint& radii, float angle, CoordPoint points[13])
{
    // Copied because centre could be one of the points about to be written.
    const CoordPoint c = centre;
    const float rv = radii.v, rh = radii.h;
    auto reflect = [&c](const CoordPoint& p) { return CoordPoint(2 * c.v - p.v, 2 * c.h - p.h); };
    auto extend = [](const CoordPoint& from, const CoordPoint& through) {
        return CoordPoint(2 * through.v - from.v, 2 * through.h - from.h);
    };
    // Four cubics sharing their ends, from the right through the top, left and bottom. Three
    // quarter-turn points are computed directly and the rest mirrored, which keeps opposite
    // handles symmetric.
    points[0] = CoordPoint(c.v, c.h + rh);
    points[1] = CoordPoint(float(c.v - 0.552284749831 * rv), c.h + rh);
    points[2] = CoordPoint(c.v - rv, c.h + 0.5522848f * rh);
    points[3] = CoordPoint(c.v - rv, c.h);
    points[4] = extend(points[2], points[3]);
    // Set out of sequence because points[5] is its reflection, as points[10] is that of points[4].
    points[11] = extend(points[1], points[0]);
    points[5] = reflect(points[11]);
    points[6] = CoordPoint(c.v, c.h - rh);
    points[7] = reflect(points[1]);
    points[8] = reflect(points[2]);
    points[9] = CoordPoint(c.v + rv, c.h);
    points[10] = reflect(points[4]);
    // Copies the first point, so the outline closes exactly.
    points[12] = points[0];
    if (angle != 0) {
        const TSinCos sinCos(NormalizeAngle(angle));
        // Each point is both input and output here, so RotatePoint has to read it fully before
        // writing.
        for (int i = 0; i < 13; ++i)
            RotatePoint(points[i], points[i], sinCos, c);
    }
}
