#include "app/tools/creation/QLDatumView.h"

#include <QPainter>

QLDatumView::QLDatumView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(15, 15);
}

void QLDatumView::animate()
{
    ++m_animations;
    update();
}

void QLDatumView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 1));
    const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.drawEllipse(r);
    painter.drawLine(QPointF(r.center().x(), 0), QPointF(r.center().x(), height()));
    painter.drawLine(QPointF(0, r.center().y()), QPointF(width(), r.center().y()));
}
