/*
 * Fills the widget with its colour, leaves it unpainted while that colour is invalid, and repaints
 * on palette changes.
 */
#include "ui/controls/QLColoredView.h"

#include <QEvent>
#include <QPainter>

void QLColoredView::paintEvent(QPaintEvent*)
{
    if (!m_color.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void QLColoredView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
