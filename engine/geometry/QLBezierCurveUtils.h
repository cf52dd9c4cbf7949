#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/TDynamicArray.h"

#include <array>

// Turns a sequence of points into a chain of cubic Bezier segments: an interpolating spline
// through every point, or an approximating fit with as few segments as the accuracy allows.
// Results hold three points per anchor (incoming handle, anchor, outgoing handle); the first
// incoming and the last outgoing handle are the anchors themselves.
class QLBezierCurveUtils {
public:
    using Curve = std::array<CoordPoint, 4>;

    QLBezierCurveUtils() = default;
    explicit QLBezierCurveUtils(const TDynamicArray<CoordPoint>& polygonPoints);

    const TDynamicArray<CoordPoint>& polygonPoints() const { return fPolygonPoints; }
    void setPolygonPoints(const TDynamicArray<CoordPoint>& points) { fPolygonPoints = points; }
    bool approximate() const { return fApproximate; }
    void setApproximate(bool approximate) { fApproximate = approximate; }
    // Compared with squared distances.
    double approximateAccuracy() const { return fApproximateAccuracy; }
    void setApproximateAccuracy(double accuracy) { fApproximateAccuracy = accuracy; }

    TDynamicArray<CoordPoint> bezierCurvePoints() const;
    TDynamicArray<CoordPoint> generateBezierCurvePoints() const;
    TDynamicArray<CoordPoint> generateApproximatedBezierCurvePoints() const;

    // Fits the points first..last and appends each accepted segment's start and control points.
    void fitCurves(TDynamicArray<CoordPoint>& out, uint64_t first, uint64_t last, double accuracy,
        const CoordPoint& tangent1, const CoordPoint& tangent2) const;
    // Chord-length parameters of the points first..last, from 0 to 1.
    TDynamicArray<double> chordLengthsBetweenPointsWithIndex(uint64_t first, uint64_t last) const;
    // The least-squares cubic through first..last with the given end tangents.
    Curve curveBetweenPointsWithIndex(uint64_t first, uint64_t last,
        const TDynamicArray<double>& chordLengths, const CoordPoint& tangent1,
        const CoordPoint& tangent2) const;
    // The largest squared distance of an interior point from the curve, and its index.
    double maxAccuracyOfCurve(const Curve& curve, uint64_t first, uint64_t last,
        const TDynamicArray<double>& chordLengths, uint64_t& split) const;
    // One Newton step for every parameter; true when they stay strictly increasing.
    bool reparameterizeCurve(const Curve& curve, uint64_t first, uint64_t last,
        TDynamicArray<double>& chordLengths) const;

    static double findRootOfPoint(const CoordPoint& point, const Curve& curve, double chordLength);
    // De Casteljau evaluation of degree 1 to 3; the zero point outside [0, 1].
    static CoordPoint pointOnCurve(const CoordPoint* points, double t, int degree);
    static CoordPoint normalizedPointOfPoint(const CoordPoint& vector);

private:
    TDynamicArray<CoordPoint> fPolygonPoints;
    bool fApproximate = false;
    double fApproximateAccuracy = 0;
};
