/*
 * Builds, combines and inverts 2D affine maps as plain values, so operations return new results
 * and leave their operands as they were.
 */
#include "platform/graphics/AffineTransform.h"

#include <QTransform>

// A positive angle turns +x towards +y: a quarter turn takes (1, 0) to (0, 1).
AffineTransform AffineTransform::Rotation(double radians)
{
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::Concat(const AffineTransform& n) const
{
    return {a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c, c * n.b + d * n.d,
        tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

// With the translation on the left, the existing scale acts on it too: Scaling(2, 2).Translated(3,
// 0) has tx = 3 * 2 = 6.
AffineTransform AffineTransform::Translated(double dx, double dy) const
{
    return Translation(dx, dy).Concat(*this);
}

AffineTransform AffineTransform::Scaled(double sx, double sy) const
{
    return Scaling(sx, sy).Concat(*this);
}

AffineTransform AffineTransform::Rotated(double radians) const
{
    return Rotation(radians).Concat(*this);
}

bool AffineTransform::IsInvertible() const
{
    const double det = Determinant();
    return det != 0 && std::isfinite(det);
}

AffineTransform AffineTransform::Inverted() const
{
    const double det = Determinant();
    // Catches NaN and infinity as well as 0, so the divisions below run only on a usable
    // determinant.
    if (det == 0 || !std::isfinite(det))
        return *this;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

GRect AffineTransform::MapRect(const GRect& r) const
{
    // Under a rotation or flip any corner can become the extreme one, so all four are mapped.
    const GPoint p[4] = {Map(r.x, r.y), Map(r.x + r.width, r.y), Map(r.x, r.y + r.height),
        Map(r.x + r.width, r.y + r.height)};
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const GPoint& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

double AffineTransform::LengthScale() const
{
    // Scaling(2, 8) has determinant 16 and so gives 4, the geometric mean of the two scales.
    return std::sqrt(std::fabs(Determinant()));
}

QTransform AffineTransform::ToQTransform() const
{
    return QTransform(a, b, c, d, tx, ty);
}

AffineTransform AffineTransform::FromQTransform(const QTransform& t)
{
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}
