#pragma once

#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/ViewController.h"

#include <QPointer>

class QAbstractButton;

// A section whose content collapses to a 15-point strip and expands again, animated.
class QLExpandableViewController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kCollapsedHeight = 15;
    static constexpr double kAnimationDuration = 0.25;

    using ViewController::ViewController;

    LayoutConstraint* expandContentConstraint() const { return m_expandContentConstraint.data(); }
    void setExpandContentConstraint(LayoutConstraint* constraint)
    {
        m_expandContentConstraint = constraint;
    }

    // The height when expanded; negative for a section that does not expand.
    virtual double expandedValue() const { return -1; }
    // Expands when the two-state sender is on, else collapses.
    void toggleContentHeight(const QAbstractButton* sender);

    // Eases the constraint's constant to the value over 0.25 s (at once offscreen).
    static void animateHeightConstraint(LayoutConstraint* constraint, double value);

private:
    QPointer<LayoutConstraint> m_expandContentConstraint;
};
