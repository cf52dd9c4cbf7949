/*
 * Hands the destination's view to a presentation animator, which puts it into the source's and
 * takes it out again. The duration decides between an instant change at 0 and a fade above it.
 * Dismissing does nothing before a perform() that found both controllers, as that call creates the
 * animator.
 */
#include "ui/controls/QLStoryboardSegue.h"

#include "platform/appkit/ViewController.h"

QLStoryboardSegue::QLStoryboardSegue(
    const QString& identifier, ViewController* source, ViewController* destination)
    : QLStoryboardSegue(identifier, source, destination, 0.0)
{
}

QLStoryboardSegue::QLStoryboardSegue(const QString& identifier, ViewController* source,
    ViewController* destination, double animationDiration)
    : m_identifier(identifier)
    , m_source(source)
    , m_destination(destination)
    , m_animationDiration(animationDiration)
{
}

QLStoryboardSegue::~QLStoryboardSegue() = default;

void QLStoryboardSegue::perform()
{
    if (!m_source || !m_destination)
        return;
    m_animator = std::make_unique<QLPresentationAnimator>(m_animationDiration);
    m_animator->animatePresentationOfViewController(m_destination, m_source);
}

void QLStoryboardSegue::dismiss()
{
    // The source may be gone by now; the animator ignores it when dismissing.
    if (m_animator && m_destination)
        m_animator->animateDismissalOfViewController(m_destination, m_source);
}

QLToolProperiesStoryboardSegue::QLToolProperiesStoryboardSegue(
    const QString& identifier, ViewController* source, ViewController* destination)
    : QLStoryboardSegue(identifier, source, destination, 0.3)
{
}
