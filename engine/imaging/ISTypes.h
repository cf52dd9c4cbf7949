#pragma once

// The platform value types the imaging-system interface speaks in.

#include <cmath>

struct GPoint {
    double x = 0;
    double y = 0;
};

struct GSize {
    double width = 0;
    double height = 0;
};

// Origin and size.
struct GRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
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
    static AffineTransform Rotation(double radians)
    {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }

    // This transform first, then next.
    AffineTransform Concat(const AffineTransform& next) const
    {
        return {a * next.a + b * next.c, a * next.b + b * next.d, c * next.a + d * next.c,
            c * next.b + d * next.d, tx * next.a + ty * next.c + next.tx,
            tx * next.b + ty * next.d + next.ty};
    }

    // The inverse, or this transform unchanged when it cannot be inverted.
    AffineTransform Inverted() const
    {
        const double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det))
            return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det,
            (b * tx - a * ty) / det};
    }

    GPoint Map(const GPoint& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

class ColorSpace;
class Pattern;
class Shading;
class Image;
class GraphicsContext;
