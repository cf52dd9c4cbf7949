/*
 * Paints the panel as two rounded fills, the black one inset by 1 on each side, so that the grey
 * beneath shows as a thin border.
 */
#include "ui/controls/ColoredView.h"

#include <QPainter>
#include <QPainterPath>

void ColoredView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath outer;
    outer.addRoundedRect(bounds, 10, 10);
    painter.fillPath(outer, QColor(85, 85, 85));
    QPainterPath inner;
    inner.addRoundedRect(bounds.adjusted(1, 1, -1, -1), 10, 10);
    painter.fillPath(inner, Qt::black);
}
