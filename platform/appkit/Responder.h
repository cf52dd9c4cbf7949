#pragma once

#include "platform/appkit/ActionSender.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class UserInterfaceItem;

// An object in the responder chain: it answers action messages named by selector ("copy:",
// "zoomIn:") and validates the items that send them. Each responder has a next responder; one
// attached to a widget defaults to the responder of its nearest ancestor widget, as views
// pass what they do not handle to their superview. The chain is held weakly: a destroyed
// responder simply drops out of it.
class Responder {
public:
    using ActionHandler = std::function<void(const ActionSender&)>;

    // A weak handle on a responder.
    class Ref {
    public:
        Ref() = default;
        Responder* get() const
        {
            auto self = m_self.lock();
            return self ? *self : nullptr;
        }

    private:
        friend class Responder;
        explicit Ref(std::weak_ptr<Responder*> self)
            : m_self(std::move(self))
        {
        }
        std::weak_ptr<Responder*> m_self;
    };

    Responder();
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    Ref ref() const { return Ref(m_self); }

    Responder* nextResponder() const;
    // Sets the next responder (none ends the chain here).
    void setNextResponder(Responder* next);

    // Attaches the responder to a widget: a chain that starts at the widget or below it finds
    // this responder. A widget has at most one responder.
    void setResponderWidget(QWidget* widget);
    QWidget* responderWidget() const { return m_widget.data(); }
    // The responder of the widget or of its nearest ancestor that has one.
    static Responder* responderForWidget(const QWidget* widget);

    virtual bool respondsToAction(const QString& selector) const;
    // Performs the action when this responder answers it; false otherwise.
    virtual bool performAction(const QString& selector, const ActionSender& sender);
    // Performs the action in the first responder of the chain from here that answers it.
    bool tryToPerform(const QString& selector, const ActionSender& sender);

    // Item validation. Empty answers mean "does not validate this way"; the dispatcher then
    // tries the next way, and an item no way validates is enabled.
    virtual std::optional<bool> validateMenuItem(UserInterfaceItem&) { return std::nullopt; }
    virtual std::optional<bool> validateToolbarItem(UserInterfaceItem&) { return std::nullopt; }
    virtual std::optional<bool> validateUserInterfaceItem(UserInterfaceItem&)
    {
        return std::nullopt;
    }

protected:
    void addAction(const QString& selector, ActionHandler handler);
    void removeAction(const QString& selector);

private:
    std::shared_ptr<Responder*> m_self;
    Ref m_next;
    bool m_hasNext = false;
    QPointer<QWidget> m_widget;
    QMetaObject::Connection m_widgetGone;
    QHash<QString, ActionHandler> m_actions;
};
