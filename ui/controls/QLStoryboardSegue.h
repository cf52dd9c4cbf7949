#pragma once

#include "ui/controls/QLPresentationAnimator.h"

#include <QPointer>
#include <QString>

#include <memory>

class ViewController;

// Presents the destination view controller's view inside the source's through the
// presentation animator, at once.
class QLStoryboardSegue {
public:
    QLStoryboardSegue(const QString& identifier, ViewController* source, ViewController* destination);
    virtual ~QLStoryboardSegue();

    QString identifier() const { return m_identifier; }
    ViewController* sourceController() const { return m_source; }
    ViewController* destinationController() const { return m_destination; }
    double animationDiration() const { return m_animationDiration; }

    void perform();
    // Takes the presented view out again with the animator of the presentation.
    void dismiss();
    QLPresentationAnimator* animator() const { return m_animator.get(); }

protected:
    QLStoryboardSegue(const QString& identifier, ViewController* source,
        ViewController* destination, double animationDiration);

private:
    QString m_identifier;
    QPointer<ViewController> m_source;
    QPointer<ViewController> m_destination;
    double m_animationDiration = 0;
    std::unique_ptr<QLPresentationAnimator> m_animator;
};

// The segue of the tool properties: the presented view fades in over 0.3 seconds.
class QLToolProperiesStoryboardSegue : public QLStoryboardSegue {
public:
    QLToolProperiesStoryboardSegue(
        const QString& identifier, ViewController* source, ViewController* destination);
};
