/*
 * Moves a layout constraint's constant between a collapsed and an expanded height as a checkable
 * button is switched.
 */
#include "app/view/QLExpandableViewController.h"

#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/LayoutConstraint.h"

#include <QAbstractButton>
#include <QPropertyAnimation>

void QLExpandableViewController::toggleContentHeight(const QAbstractButton* sender)
{
    LayoutConstraint* constraint = m_expandContentConstraint.data();
    // The base class reports -1 as its expanded height, so a section that does not override it is
    // left untouched.
    if (!constraint || !sender || expandedValue() < 0)
        return;
    animateHeightConstraint(constraint, sender->isChecked() ? expandedValue() : kCollapsedHeight);
}

void QLExpandableViewController::animateHeightConstraint(LayoutConstraint* constraint, double value)
{
    if (!constraint)
        return;
    // A running animation of the same constraint gives way to the new one.
    for (auto* running : constraint->findChildren<QPropertyAnimation*>(
             QString(), Qt::FindDirectChildrenOnly))
        running->stop();
    const int ms = AnimationTiming::milliseconds(kAnimationDuration);
    if (ms <= 0) {
        constraint->setConstant(value);
        return;
    }
    // As a child of the constraint, the animation is deleted with it and is found by the search
    // above on the next call.
    auto* animation = new QPropertyAnimation(constraint, "constant", constraint);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Starts from the current height: an expansion stopped at 60 collapses from 60 to 15 without a
    // jump.
    animation->setStartValue(constraint->constant());
    animation->setEndValue(value);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
