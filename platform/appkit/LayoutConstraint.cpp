/*
 * Holds a widget at a rounded fixed height while active, and when turned off gives back the height
 * limits it had at construction.
 */
#include "platform/appkit/LayoutConstraint.h"

#include <QtMath>

LayoutConstraint::LayoutConstraint(QWidget* firstItem, double constant, QObject* parent)
    : QObject(parent)
    , m_item(firstItem)
    , m_constant(constant)
{
    if (m_item) {
        m_freeMinimumHeight = m_item->minimumHeight();
        m_freeMaximumHeight = m_item->maximumHeight();
    }
    apply();
}

void LayoutConstraint::setConstant(double constant)
{
    m_constant = constant;
    apply();
}

void LayoutConstraint::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    apply();
}

void LayoutConstraint::apply()
{
    if (!m_item)
        return;
    if (m_active) {
        // A constant of 12.6 holds the view at 13 points; a negative one holds it at 0.
        m_item->setFixedHeight(qMax(0, qRound(m_constant)));
    } else {
        m_item->setMinimumHeight(m_freeMinimumHeight);
        m_item->setMaximumHeight(m_freeMaximumHeight);
    }
}
