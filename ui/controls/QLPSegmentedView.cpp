/*
 * Gathers the child buttons and keeps their checked states equal to one index. A click goes
 * through buttonAction, which moves the index and then calls the action.
 */
#include "ui/controls/QLPSegmentedView.h"

#include <QAbstractButton>

QLPSegmentedView::QLPSegmentedView(QWidget* parent)
    : QWidget(parent)
{
}

void QLPSegmentedView::awakeFromNib()
{
    for (QObject* child : children()) {
        auto* button = qobject_cast<QAbstractButton*>(child);
        // Skipping known buttons lets this run again without connecting a click twice.
        if (!button || m_buttons.contains(button))
            continue;
        button->setCheckable(true);
        m_buttons.append(button);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
    }
    applySelection();
}

void QLPSegmentedView::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    applySelection();
}

void QLPSegmentedView::applySelection()
{
    // Clicking the selected button makes Qt uncheck it; this loop checks it again. setChecked
    // emits no clicked signal, so buttonAction is not re-entered.
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == m_selectedIndex);
}

void QLPSegmentedView::buttonAction(QAbstractButton* sender)
{
    const qsizetype index = m_buttons.indexOf(sender);
    if (index < 0)
        return;
    setSelectedIndex(int(index));
    if (m_action)
        m_action(this);
}
