/*
 * Builds two stacked arrow buttons that report clicks as +1 or -1 through the stepped signal. No
 * current value is kept here: the receiver passes its own to steppedValue and stores the result.
 */
#include "ui/panels/QLPResizeStepper.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

QLPResizeStepper::QLPResizeStepper(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFixedSize(14, 11);
        // Clicked, never tabbed to: the keyboard stays in the field beside.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
}

void QLPResizeStepper::setBounds(double minimum, double maximum)
{
    // Sorted, so that reversed arguments still give std::clamp a valid range.
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
}

double QLPResizeStepper::steppedValue(double value, int direction) const
{
    // With increment 5 and bounds 0 to 12, stepping up from 10 gives 12, not 15.
    return std::clamp(value + direction * m_increment, m_minimum, m_maximum);
}
