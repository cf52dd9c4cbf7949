#pragma once

#include <QPointer>
#include <QPropertyAnimation>

class ViewController;
class QWidget;

// Presents one view controller's view inside another's, filling it, and takes it out again;
// with a duration above zero it fades the view in and out. Durations go through
// AnimationTiming, so they are 0 offscreen.
class QLPresentationAnimator {
public:
    explicit QLPresentationAnimator(double animationDuration);
    ~QLPresentationAnimator();
    QLPresentationAnimator(const QLPresentationAnimator&) = delete;
    QLPresentationAnimator& operator=(const QLPresentationAnimator&) = delete;

    double animationDuration() const { return m_animationDuration; }

    void animatePresentationOfViewController(ViewController* presented, ViewController* from);
    void animateDismissalOfViewController(ViewController* presented, ViewController* from);

    // The fade in progress, or none.
    QPropertyAnimation* currentAnimation() const { return m_animation; }

    // Puts the view into the container and keeps it filling it.
    static void pinViewIntoContainer(QWidget* view, QWidget* container);

private:
    QPropertyAnimation* fade(QWidget* view, double from, double to, double seconds);

    double m_animationDuration;
    QPointer<QPropertyAnimation> m_animation;
};
