/*
 * Keeps the border of a checkable button in step with its state, once at construction and then on
 * the toggled signal.
 */
#include "ui/controls/QLRoundedBorderButton.h"

QLRoundedBorderButton::QLRoundedBorderButton(QWidget* parent)
    : QLPLayerButton(parent)
{
    setCheckable(true);
    updateBorderColor();
    connect(this, &QAbstractButton::toggled, this, [this] { updateBorderColor(); });
}

void QLRoundedBorderButton::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    setLayerCornerRadius(radius);
}

void QLRoundedBorderButton::setBorderWidth(double width)
{
    m_borderWidth = width;
    setLayerBorderWidth(width);
}

void QLRoundedBorderButton::updateBorderColor()
{
    // Off makes the border transparent and leaves its width alone.
    setLayerBorderColor(state() ? onBorderColor() : QColor(Qt::transparent));
}
