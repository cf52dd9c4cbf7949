#pragma once

#include <QColor>
#include <QFlags>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The corners of a corner layer, named in its own coordinates with y growing upwards.
enum class CornerType : int {
    topLeft = 1, // minimum x, maximum y
    topRight = 2, // maximum x, maximum y
    bottomLeft = 4, // minimum x, minimum y
    bottomRight = 8, // maximum x, minimum y
};
Q_DECLARE_FLAGS(CornerTypes, CornerType)
Q_DECLARE_OPERATORS_FOR_FLAGS(CornerTypes)

// A shape layer whose path is its bounds with the chosen corners rounded, each by one cubic
// whose control points lie half a radius from the corner. The path is rebuilt on layout only
// when the bounds changed, so a new corner set or radius shows at the next change of bounds.
class QLPCornerLayer {
public:
    QLPCornerLayer() = default;
    virtual ~QLPCornerLayer() = default;
    // Another layer's corners, radius and last bounds are not copied.
    QLPCornerLayer(const QLPCornerLayer& other);
    QLPCornerLayer& operator=(const QLPCornerLayer&) = delete;

    CornerTypes cornerType() const { return m_cornerType; }
    void setCornerType(CornerTypes corners) { m_cornerType = corners; }
    QRectF lastBounds() const { return m_lastBounds; }
    void setLastBounds(const QRectF& bounds) { m_lastBounds = bounds; }
    // The radius of the path's corners.
    double _cornerRadius() const { return m_cornerRadius; }
    void set_cornerRadius(double radius) { m_cornerRadius = radius; }

    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF& bounds) { m_bounds = bounds; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }

    // The shape's path, in the layer's upward coordinates.
    const QPainterPath& path() const { return m_path; }
    void setPath(const QPainterPath& path) { m_path = path; }

    void layoutSublayers();
    virtual QPainterPath cornerPath() const;

    // Fills the path into a widget of the layer's size (whose y grows downwards).
    void paint(QPainter& painter) const;

private:
    CornerTypes m_cornerType;
    QRectF m_lastBounds {0, 0, -1, -1};
    double m_cornerRadius = 4.0;
    QRectF m_bounds;
    QColor m_fillColor;
    QPainterPath m_path;
};
