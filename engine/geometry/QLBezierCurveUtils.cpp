/*
 * Builds chains of cubic Bezier segments from a point list in one of two ways. The interpolating
 * way solves a tridiagonal system for the first handle of each segment and derives the second
 * handles from those. The approximating way fits one cubic to a run of points by least squares,
 * improves the parameters with Newton steps, and splits the run at the worst point when the fit is
 * not accepted. Both put the start anchor in front once more and the end anchor behind once more,
 * so n segments give 3n + 3 points.
 */
#include "engine/geometry/QLBezierCurveUtils.h"

#include "engine/geometry/PointArithmetic.h"

#include <cmath>

namespace {

CoordPoint Scaled(const CoordPoint& p, double f)
{
    return CoordPoint(float(p.v * f), float(p.h * f));
}

// Works in double, so the products of float components are not rounded before they are added.
double Dot(const CoordPoint& a, const CoordPoint& b)
{
    return double(a.v) * b.v + double(a.h) * b.h;
}

} // namespace

QLBezierCurveUtils::QLBezierCurveUtils(const TDynamicArray<CoordPoint>& polygonPoints)
    : fPolygonPoints(polygonPoints)
{
}

TDynamicArray<CoordPoint> QLBezierCurveUtils::bezierCurvePoints() const
{
    if (fPolygonPoints.GetCount() == 0)
        return TDynamicArray<CoordPoint>();
    // One or two points take the interpolating way even in approximate mode, as there is nothing
    // to save by fitting them.
    if (fApproximate && fPolygonPoints.GetCount() > 2)
        return generateApproximatedBezierCurvePoints();
    return generateBezierCurvePoints();
}

TDynamicArray<CoordPoint> QLBezierCurveUtils::generateBezierCurvePoints() const
{
    TDynamicArray<CoordPoint> result;
    const TDynamicArray<CoordPoint>& p = fPolygonPoints;
    const uint64_t count = p.GetCount();
    if (count == 0)
        return result;
    if (count < 2) {
        // A lone point serves as its own incoming handle, anchor and outgoing handle.
        for (int i = 0; i < 3; ++i)
            result.Append(p[0]);
        return result;
    }
    // With a single segment the first and last rows of the system below would be the same row, so
    // the straight line is written directly. Its handles lie at the thirds: from (0, 0) to (3, 9)
    // they are (1, 3) and (2, 6).
    if (count == 2) {
        const CoordPoint c1((2 * p[0].v + p[1].v) / 3, (2 * p[0].h + p[1].h) / 3);
        const CoordPoint c2(2 * c1.v - p[0].v, 2 * c1.h - p[0].h);
        for (const CoordPoint& q : {p[0], p[0], c1, c2, p[1], p[1]})
            result.Append(q);
        return result;
    }

    // First control points from the tridiagonal system, for v and h alike.
    const uint64_t n = count - 1;
    // lower[0] and upper[n - 1] lie outside the matrix and are never read.
    TDynamicArray<double> lower, diag, upper;
    lower.SetCount(n);
    diag.SetCount(n);
    upper.SetCount(n);
    TDynamicArray<CoordPoint> rhs, x;
    rhs.SetCount(n);
    x.SetCount(n);
    // The first row makes the curvature zero at the start; the interior rows make first and second
    // derivatives agree at each inner anchor; the last row makes the curvature zero at the end.
    diag[0] = 2;
    upper[0] = 1;
    rhs[0] = p[0] + Scaled(p[1], 2);
    for (uint64_t i = 1; i + 1 < n; ++i) {
        lower[i] = 1;
        diag[i] = 4;
        upper[i] = 1;
        rhs[i] = Scaled(p[i], 4) + Scaled(p[i + 1], 2);
    }
    lower[n - 1] = 2;
    diag[n - 1] = 7;
    rhs[n - 1] = Scaled(p[n - 1], 8) + p[n];
    // Forward elimination needs no pivoting, because the diagonal outweighs its neighbours and
    // stays positive. For v values 0, 3, 6 the rows 2, 1 | 6 and 2, 7 | 30 reduce to 6 x1 = 24, so
    // x1 = 4 and x0 = 1.
    for (uint64_t j = 0; j + 1 < n; ++j) {
        const double m = lower[j + 1] / diag[j];
        diag[j + 1] -= m * upper[j];
        rhs[j + 1]
            = CoordPoint(float(rhs[j + 1].v - m * rhs[j].v), float(rhs[j + 1].h - m * rhs[j].h));
    }
    x[n - 1] = Scaled(rhs[n - 1], 1 / diag[n - 1]);
    // The test decrements the unsigned index, so the body runs from n - 2 down to 0.
    for (uint64_t i = n - 1; i-- > 0;) {
        x[i] = CoordPoint(float((rhs[i].v - upper[i] * x[i + 1].v) / diag[i]),
            float((rhs[i].h - upper[i] * x[i + 1].h) / diag[i]));
    }

    result.Append(p[0]);
    for (uint64_t i = 0; i < n; ++i) {
        // Reflecting the next segment's first handle through the shared anchor keeps the tangent
        // continuous. The last segment has no successor and uses the midpoint of its first handle
        // and the end anchor. With 0, 3, 6 this gives 2 and 5.
        const CoordPoint y
            = i + 1 < n ? Scaled(p[i + 1], 2) - x[i + 1] : Scaled(p[n] + x[n - 1], 0.5);
        result.Append(p[i]);
        result.Append(x[i]);
        result.Append(y);
    }
    // Once as the last anchor, once as its outgoing handle.
    result.Append(p[n]);
    result.Append(p[n]);
    return result;
}

TDynamicArray<CoordPoint> QLBezierCurveUtils::generateApproximatedBezierCurvePoints() const
{
    TDynamicArray<CoordPoint> result;
    const TDynamicArray<CoordPoint>& p = fPolygonPoints;
    const uint64_t count = p.GetCount();
    if (count == 0)
        return result;
    const uint64_t n = count - 1;
    result.Append(p[0]);
    if (count > 1) {
        // Both tangents point from their end into the stroke.
        const CoordPoint t1 = normalizedPointOfPoint(p[1] - p[0]);
        const CoordPoint t2 = normalizedPointOfPoint(p[n - 1] - p[n]);
        fitCurves(result, 0, n, fApproximateAccuracy, t1, t2);
    }
    result.Append(p[n]);
    result.Append(p[n]);
    return result;
}

// Needs first < last. Tangents are expected at unit length and pointing into the run, since they
// are scaled by distances below.
void QLBezierCurveUtils::fitCurves(TDynamicArray<CoordPoint>& out, uint64_t first, uint64_t last,
    double accuracy, const CoordPoint& tangent1, const CoordPoint& tangent2) const
{
    const TDynamicArray<CoordPoint>& p = fPolygonPoints;
    // Two neighbouring points end the recursion: no interior point is left to measure, so the
    // handles are simply set one chord length along the tangents.
    if (last - first == 1) {
        const double d = PointDistance(p[first], p[last]);
        out.Append(p[first]);
        out.Append(p[first] + Scaled(tangent1, d));
        out.Append(p[last] + Scaled(tangent2, d));
        return;
    }

    TDynamicArray<double> u = chordLengthsBetweenPointsWithIndex(first, last);
    // The error that the first fit must stay under to be worth refining: the larger of the
    // accuracy and its square, so 4 gives 16 and 0.5 gives 0.5. An accuracy of 0 accepts no fit,
    // and every run is split down to neighbouring points.
    double bound = accuracy * accuracy > accuracy ? accuracy * accuracy : accuracy;
    bool usable = true;
    uint64_t split = first + (last - first + 1) / 2;
    for (int pass = 0; pass < 5; ++pass) {
        const Curve curve = curveBetweenPointsWithIndex(first, last, u, tangent1, tangent2);
        const double e = maxAccuracyOfCurve(curve, first, last, u, split);
        if (e < accuracy && usable) {
            out.Append(curve[0]);
            out.Append(curve[1]);
            out.Append(curve[2]);
            return;
        }
        // As bound becomes the last error, each further pass must improve on the one before;
        // otherwise the run is split.
        if (e >= bound)
            break;
        // A fit made with parameters out of order is not accepted, however small its error.
        usable = reparameterizeCurve(curve, first, last, u);
        bound = e;
    }

    // The split point is an interior one, so both neighbours exist and both halves are shorter
    // than the run. The tangent points backwards, into the left half; its negation points into the
    // right half, and the two pieces join in one direction.
    const CoordPoint centre = normalizedPointOfPoint(p[split - 1] - p[split + 1]);
    fitCurves(out, first, split, accuracy, tangent1, centre);
    fitCurves(out, split, last, accuracy, -centre, tangent2);
}

// Spaces the parameters by distance travelled: gaps of 3 and 1 give 0, 0.75 and 1.
TDynamicArray<double> QLBezierCurveUtils::chordLengthsBetweenPointsWithIndex(
    uint64_t first, uint64_t last) const
{
    const TDynamicArray<CoordPoint>& p = fPolygonPoints;
    TDynamicArray<double> u;
    u.SetCount(last - first + 1);
    u[0] = 0;
    for (uint64_t i = 1; i <= last - first; ++i)
        u[i] = u[i - 1] + PointDistance(p[first + i - 1], p[first + i]);
    const double total = u[last - first];
    for (uint64_t i = 1; i <= last - first; ++i)
        u[i] /= total;
    return u;
}

// The end points and tangent directions are fixed, so only the two handle lengths alpha1 and
// alpha2 are unknown. The sums build their 2 by 2 normal equations, solved by Cramer's rule.
QLBezierCurveUtils::Curve QLBezierCurveUtils::curveBetweenPointsWithIndex(uint64_t first,
    uint64_t last, const TDynamicArray<double>& chordLengths, const CoordPoint& tangent1,
    const CoordPoint& tangent2) const
{
    const TDynamicArray<CoordPoint>& p = fPolygonPoints;
    const CoordPoint p0 = p[first], p3 = p[last];
    double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
    for (uint64_t i = 0; i <= last - first; ++i) {
        const double u = chordLengths[i], w = 1 - u;
        const double b0 = w * w * w, b1 = 3 * u * w * w, b2 = 3 * u * u * w, b3 = u * u * u;
        const double a1v = tangent1.v * b1, a1h = tangent1.h * b1;
        const double a2v = tangent2.v * b2, a2h = tangent2.h * b2;
        const CoordPoint& pi = p[first + i];
        // What the handles must still contribute once the end points have taken their share, each
        // counted with its neighbouring handle's weight because the handles are offsets from them.
        // At u = 0.5 each end counts half.
        const double tv = pi.v - (b0 + b1) * p0.v - (b2 + b3) * p3.v;
        const double th = pi.h - (b0 + b1) * p0.h - (b2 + b3) * p3.h;
        c00 += a1v * a1v + a1h * a1h;
        c01 += a1v * a2v + a1h * a2h;
        c11 += a2v * a2v + a2h * a2h;
        x0 += a1v * tv + a1h * th;
        x1 += a2v * tv + a2h * th;
    }
    double alpha1, alpha2;
    const double det = c00 * c11 - c01 * c01;
    // A near-zero determinant cannot separate the two lengths, so they are taken as equal and
    // found from one row that is not near zero itself.
    if (std::fabs(det) > 1e-6) {
        alpha1 = (x0 * c11 - c01 * x1) / det;
        alpha2 = (c00 * x1 - c01 * x0) / det;
    } else if (std::fabs(c00 + c01) > 1e-6) {
        alpha1 = alpha2 = x0 / (c00 + c01);
    } else if (std::fabs(c01 + c11) > 1e-6) {
        alpha1 = alpha2 = x1 / (c01 + c11);
    } else {
        alpha1 = alpha2 = 0;
    }

    const double length = PointDistance(p0, p3);
    // Handles negligible against the chord collapse onto the end points, giving a straight
    // segment.
    if (std::fabs(alpha1) < 1e-6 * length || std::fabs(alpha2) < 1e-6 * length)
        return Curve {p0, p0, p3, p3};
    const CoordPoint w1 = Scaled(tangent1, alpha1), w2 = Scaled(tangent2, alpha2);
    // The handles together reach further along the chord than it is long, so they are replaced by
    // a third of it each. On a chord of 6, reaches of 4 and 3 give 42 > 36, and both become 2
    // long.
    if (Dot(p3 - p0, w1 - w2) > length * length)
        return Curve {p0, p0 + Scaled(tangent1, length / 3), p3 + Scaled(tangent2, length / 3), p3};
    return Curve {p0, p0 + w1, p3 + w2, p3};
}

double QLBezierCurveUtils::maxAccuracyOfCurve(const Curve& curve, uint64_t first, uint64_t last,
    const TDynamicArray<double>& chordLengths, uint64_t& split) const
{
    // Until a larger error is found, the middle: always an interior point.
    split = first + (last - first + 1) / 2;
    if (last - first + 1 < 3)
        return 0;
    double largest = 0;
    for (uint64_t i = 1; i < last - first; ++i) {
        const CoordPoint d
            = pointOnCurve(curve.data(), chordLengths[i], 3) - fPolygonPoints[first + i];
        const double e = Dot(d, d);
        // Ties go to the later point, and even a zero error moves split, which remains interior.
        if (e >= largest) {
            largest = e;
            split = first + i;
        }
    }
    return largest;
}

// The parameters are overwritten even when the result is false. The negated comparison makes a NaN
// count as out of order.
bool QLBezierCurveUtils::reparameterizeCurve(
    const Curve& curve, uint64_t first, uint64_t last, TDynamicArray<double>& chordLengths) const
{
    for (uint64_t i = 0; i <= last - first; ++i)
        chordLengths[i] = findRootOfPoint(fPolygonPoints[first + i], curve, chordLengths[i]);
    for (uint64_t i = 1; i <= last - first; ++i) {
        if (!(chordLengths[i] > chordLengths[i - 1]))
            return false;
    }
    return true;
}

// Seeks the parameter where the offset from the point to the curve is perpendicular to the
// tangent. On an evenly spaced line from 0 to 3, point 1.5 with u = 0.4 gives -0.9 / 9, so u
// becomes 0.5.
double QLBezierCurveUtils::findRootOfPoint(
    const CoordPoint& point, const Curve& curve, double chordLength)
{
    // Control points of the first derivative, a quadratic, and of the second, a line.
    CoordPoint q1[3], q2[2];
    for (int i = 0; i < 3; ++i)
        q1[i] = Scaled(curve[i + 1] - curve[i], 3);
    for (int i = 0; i < 2; ++i)
        q2[i] = Scaled(q1[i + 1] - q1[i], 2);
    const double u = chordLength;
    const CoordPoint d = pointOnCurve(curve.data(), u, 3) - point;
    const CoordPoint d1 = pointOnCurve(q1, u, 2);
    const CoordPoint d2 = pointOnCurve(q2, u, 1);
    const double numerator = Dot(d, d1);
    const double denominator = Dot(d1, d1) + Dot(d, d2);
    // Too flat to divide by: the parameter stays as it was.
    if (std::fabs(denominator) < 1e-6)
        return u;
    return u - numerator / denominator;
}

CoordPoint QLBezierCurveUtils::pointOnCurve(const CoordPoint* points, double t, int degree)
{
    // Written so that a NaN parameter is refused too; the degree limit matches the four slots of
    // stage.
    if (!(t >= 0 && t <= 1) || degree < 1 || degree > 3)
        return kZeroPoint;
    CoordPoint stage[4];
    for (int i = 0; i <= degree; ++i)
        stage[i] = points[i];
    for (int level = degree; level > 0; --level) {
        for (int i = 0; i < level; ++i) {
            // Going upwards, slot i + 1 still holds the previous level's value when slot i is
            // replaced.
            stage[i] = CoordPoint(float((1 - t) * stage[i].v + t * stage[i + 1].v),
                float((1 - t) * stage[i].h + t * stage[i + 1].h));
        }
    }
    return stage[0];
}

CoordPoint QLBezierCurveUtils::normalizedPointOfPoint(const CoordPoint& vector)
{
    const float length = PointLength(vector);
    // A zero vector is returned as it is, which avoids dividing by zero.
    if (length > 0)
        return CoordPoint(vector.v / length, vector.h / length);
    return vector;
}
