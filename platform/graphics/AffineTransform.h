#pragma once

#include "platform/graphics/GraphicsGeometry.h"

class QTransform;

// Six doubles mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform Identity() { return {}; }
    static AffineTransform Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform Rotation(double radians);

    // This transform first, then next.
    AffineTransform Concat(const AffineTransform& next) const;
    // A translation, scaling or rotation applied before this transform (in its input space).
    AffineTransform Translated(double dx, double dy) const;
    AffineTransform Scaled(double sx, double sy) const;
    AffineTransform Rotated(double radians) const;

    double Determinant() const { return a * d - b * c; }
    bool IsInvertible() const;
    bool IsIdentity() const { return *this == AffineTransform {}; }
    // The inverse, or this transform unchanged when it cannot be inverted.
    AffineTransform Inverted() const;

    GPoint Map(const GPoint& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    GPoint Map(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // The linear part only.
    GSize MapSize(const GSize& s) const
    {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // The bounding box of the mapped corners.
    GRect MapRect(const GRect& r) const;
    // How much a length grows: the square root of the absolute determinant.
    double LengthScale() const;

    QTransform ToQTransform() const;
    static AffineTransform FromQTransform(const QTransform& t);

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};
