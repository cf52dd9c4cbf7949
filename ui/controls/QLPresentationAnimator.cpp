/*
 * Moves one controller's view into another's and out again, either at once or through an opacity
 * fade. Both directions take the immediate path when the animator's duration, or the one
 * AnimationTiming gives back for it, is not above zero. A fade runs on the view's graphics effect,
 * and the clean-up waits for the animation's finished signal: the effect goes after a
 * presentation, the view leaves its parent after a dismissal. Pinning leaves behind an event
 * filter that belongs to the view and follows the container's size.
 */
#include "ui/controls/QLPresentationAnimator.h"

#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/ViewController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace {

// Keeps a pinned view the size of its container.
class PinFilter final : public QObject {
public:
    PinFilter(QWidget* view, QWidget* container)
        : QObject(view)
        , m_view(view)
    {
        container->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dismissed view has no parent, so a filter still installed on its former container
        // matches nothing and leaves the geometry alone.
        if (event->type() == QEvent::Resize && m_view && watched == m_view->parentWidget())
            m_view->setGeometry(m_view->parentWidget()->rect());
        return false;
    }

private:
    QPointer<QWidget> m_view;
};

QGraphicsOpacityEffect* OpacityOf(QWidget* view)
{
    // An effect of another kind fails the cast and is replaced, which deletes it, since a widget
    // holds one graphics effect.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

} // namespace

QLPresentationAnimator::QLPresentationAnimator(double animationDuration)
    : m_animationDuration(animationDuration)
{
}

QLPresentationAnimator::~QLPresentationAnimator() = default;

void QLPresentationAnimator::pinViewIntoContainer(QWidget* view, QWidget* container)
{
    if (!view || !container)
        return;
    view->setParent(container);
    view->setGeometry(container->rect());
    new PinFilter(view, container);
    // setParent() hides a widget, so it has to be shown again.
    view->show();
}

QPropertyAnimation* QLPresentationAnimator::fade(
    QWidget* view, double from, double to, double seconds)
{
    QGraphicsOpacityEffect* effect = OpacityOf(view);
    effect->setOpacity(from);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(AnimationTiming::milliseconds(seconds));
    animation->setStartValue(from);
    animation->setEndValue(to);
    m_animation = animation;
    return animation;
}

void QLPresentationAnimator::animatePresentationOfViewController(
    ViewController* presented, ViewController* from)
{
    QWidget* view = presented ? presented->view() : nullptr;
    QWidget* container = from ? from->view() : nullptr;
    if (!view || !container)
        return;
    const double seconds = AnimationTiming::duration(m_animationDuration);
    if (m_animationDuration <= 0 || seconds <= 0) {
        // A finished fade-out leaves its effect at opacity 0, which would keep the view invisible
        // here.
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()))
            effect->setOpacity(1.0);
        pinViewIntoContainer(view, container);
        return;
    }
    // The opacity is 0 before pinning shows the view, so it does not flash up opaque first.
    QPropertyAnimation* animation = fade(view, 0.0, 1.0, m_animationDuration);
    pinViewIntoContainer(view, container);
    // Drawn plainly again once it is in.
    QObject::connect(animation, &QAbstractAnimation::finished, view,
        [view] { view->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QLPresentationAnimator::animateDismissalOfViewController(
    ViewController* presented, ViewController*)
{
    QWidget* view = presented ? presented->view() : nullptr;
    if (!view)
        return;
    const double seconds = AnimationTiming::duration(m_animationDuration);
    if (m_animationDuration <= 0 || seconds <= 0) {
        view->hide();
        view->setParent(nullptr);
        return;
    }
    QPropertyAnimation* animation = fade(view, 1.0, 0.0, m_animationDuration);
    QPointer<QWidget> target(view);
    // Detaching waits for the end of the fade, as the view must stay in the container to be seen
    // fading.
    QObject::connect(animation, &QAbstractAnimation::finished, view, [target] {
        if (!target)
            return;
        target->hide();
        target->setParent(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
