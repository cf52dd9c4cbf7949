/*
 * Refreshes the look from two hooks, because a click changes the state through nextCheckState
 * without Qt calling checkStateSet, which serves setChecked.
 */
#include "ui/controls/QLPSegmentedButton.h"

QLPSegmentedButton::QLPSegmentedButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
}

void QLPSegmentedButton::awakeFromNib()
{
    updateStateAppearance();
}

void QLPSegmentedButton::checkStateSet()
{
    QPushButton::checkStateSet();
    updateStateAppearance();
}

void QLPSegmentedButton::nextCheckState()
{
    QPushButton::nextCheckState();
    updateStateAppearance();
}
