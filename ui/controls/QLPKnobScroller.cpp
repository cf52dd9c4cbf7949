/*
 * Asks the style to draw the scroll bar with its slider as the only sub-control, leaving out
 * groove and arrows.
 */
#include "ui/controls/QLPKnobScroller.h"

#include <QPainter>
#include <QStyleOptionSlider>

void QLPKnobScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_ScrollBarSlider;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}
