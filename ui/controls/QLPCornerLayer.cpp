/*
 * Builds a rounded-corner outline from the layer's bounds and fills it through a painter. Layout
 * compares the bounds with those last used and, if they differ, stores the path that painting
 * later reads, so layout has to run before paint for new bounds to show.
 */
#include "ui/controls/QLPCornerLayer.h"

#include <QPainter>
#include <QTransform>

QLPCornerLayer::QLPCornerLayer(const QLPCornerLayer& other)
    : m_bounds(other.m_bounds)
    , m_fillColor(other.m_fillColor)
    , m_path(other.m_path)
{
}

void QLPCornerLayer::layoutSublayers()
{
    // The last bounds start with a size of -1, so the first layout builds a path even for empty
    // bounds.
    if (m_bounds == m_lastBounds)
        return;
    m_lastBounds = m_bounds;
    setPath(cornerPath());
}

QPainterPath QLPCornerLayer::cornerPath() const
{
    const double r = m_cornerRadius;
    const double h = r / 2;
    const double X = m_bounds.right();
    const double Y = m_bounds.bottom();
    QPainterPath path;
    if (m_cornerType & CornerType::topLeft) {
        // With radius 4 on bounds of 20 by 10 this arc runs from (0, 6) to (4, 10), pulled by (0,
        // 8) and (2, 10).
        path.moveTo(0, Y - r);
        path.cubicTo(0, Y - h, h, Y, r, Y);
    } else {
        path.moveTo(0, Y);
    }
    if (m_cornerType & CornerType::topRight) {
        path.lineTo(X - r, Y);
        path.cubicTo(X - h, Y, X, Y - h, X, Y - r);
    } else {
        path.lineTo(X, Y);
    }
    if (m_cornerType & CornerType::bottomRight) {
        path.lineTo(X, r);
        path.cubicTo(X, h, X - h, 0, X - r, 0);
    } else {
        path.lineTo(X, 0);
    }
    if (m_cornerType & CornerType::bottomLeft) {
        path.lineTo(r, 0);
        path.cubicTo(h, 0, 0, h, 0, r);
    } else {
        path.lineTo(0, 0);
    }
    path.closeSubpath();
    return path;
}

void QLPCornerLayer::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Upward layer coordinates into the widget's downward ones.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, m_bounds.height()), true);
    painter.fillPath(m_path, m_fillColor);
    painter.restore();
}
