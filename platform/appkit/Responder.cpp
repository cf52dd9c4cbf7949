/*
 * Passes a named action along a chain of responders until one answers it. A shared map from widget
 * to responder lets the chain climb the widget tree, and setResponderWidget keeps it up to date. A
 * next responder set by hand replaces that climb.
 */
#include "platform/appkit/Responder.h"

namespace {

QHash<const QWidget*, Responder*>& widgetResponders()
{
    static QHash<const QWidget*, Responder*> responders;
    return responders;
}

// Links set by hand can form a loop, such as two responders naming each other; the walk then stops
// after 256 steps.
constexpr int kMaxChainLength = 256;

} // namespace

Responder::Responder()
    : m_self(std::make_shared<Responder*>(this))
{
}

Responder::~Responder()
{
    setResponderWidget(nullptr);
    *m_self = nullptr;
}

Responder* Responder::nextResponder() const
{
    // The flag tells a next responder set to none, which ends the chain, from one never set, which
    // falls back to the widget's ancestors.
    if (m_hasNext)
        return m_next.get();
    if (const QWidget* widget = m_widget.data())
        return responderForWidget(widget->parentWidget());
    return nullptr;
}

void Responder::setNextResponder(Responder* next)
{
    m_next = next ? next->ref() : Ref();
    m_hasNext = true;
}

void Responder::setResponderWidget(QWidget* widget)
{
    auto& responders = widgetResponders();
    if (QWidget* old = m_widget.data()) {
        // A second responder attached to the same widget has overwritten the entry, and it must
        // survive this one leaving.
        if (responders.value(old) == this)
            responders.remove(old);
    }
    QObject::disconnect(m_widgetGone);
    m_widget = widget;
    if (!widget)
        return;
    responders.insert(widget, this);
    // Only a map key: the widget is being destroyed when the lambda uses it.
    const QWidget* key = widget;
    m_widgetGone
        = QObject::connect(widget, &QObject::destroyed, [key] { widgetResponders().remove(key); });
}

Responder* Responder::responderForWidget(const QWidget* widget)
{
    const auto& responders = widgetResponders();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (Responder* responder = responders.value(w))
            return responder;
    }
    return nullptr;
}

bool Responder::respondsToAction(const QString& selector) const
{
    return m_actions.contains(selector);
}

bool Responder::performAction(const QString& selector, const ActionSender& sender)
{
    auto found = m_actions.constFind(selector);
    if (found == m_actions.constEnd())
        return false;
    // The handler may replace itself (or this responder's actions) while it runs.
    ActionHandler handler = found.value();
    handler(sender);
    return true;
}

bool Responder::tryToPerform(const QString& selector, const ActionSender& sender)
{
    int steps = 0;
    for (Responder* responder = this; responder && steps < kMaxChainLength;
         responder = responder->nextResponder(), ++steps) {
        if (responder->respondsToAction(selector))
            return responder->performAction(selector, sender);
    }
    return false;
}

void Responder::addAction(const QString& selector, ActionHandler handler)
{
    m_actions.insert(selector, std::move(handler));
}

void Responder::removeAction(const QString& selector)
{
    m_actions.remove(selector);
}
