/*
 * Draws a circle 6 across at the centre in the palette's text colour and lets mouse events pass to
 * whatever lies beneath.
 */
#include "app/tools/creation/QLEndPointView.h"

#include <QPainter>

QLEndPointView::QLEndPointView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void QLEndPointView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF b = rect();
    painter.drawEllipse(QRectF(b.center().x() - 3, b.center().y() - 3, 6, 6));
}
