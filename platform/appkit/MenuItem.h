#pragma once

#include "platform/appkit/Responder.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QAction>

class ActionDispatcher;

// A menu item: a QAction that sends its selector along the responder chain (or to its target)
// when triggered, after asking the chain whether it is enabled, and that the dispatcher
// validates before its menu shows.
class MenuItem : public QAction, public UserInterfaceItem {
    Q_OBJECT

public:
    MenuItem(const QString& title, const QString& action, QObject* parent = nullptr);

    Kind itemKind() const override { return Kind::MenuItem; }
    QString action() const override { return m_action; }
    void setAction(const QString& action) { m_action = action; }
    Responder* target() const override { return m_target.get(); }
    void setTarget(Responder* target) { m_target = target ? target->ref() : Responder::Ref(); }
    qint64 tag() const override { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    QString identifier() const override { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    bool isEnabled() const override { return QAction::isEnabled(); }
    void setEnabled(bool enabled) override { QAction::setEnabled(enabled); }
    // On shows a check mark; mixed is kept but shows as off.
    int state() const override { return m_state; }
    void setState(int state) override;
    QString title() const override { return text(); }
    void setTitle(const QString& title) override { setText(title); }
    bool isHidden() const override { return !isVisible(); }
    void setHidden(bool hidden) override { setVisible(!hidden); }
    bool isAlternate() const override { return m_alternate; }
    void setAlternate(bool alternate) { m_alternate = alternate; }
    QObject* itemObject() override { return this; }

    // The dispatcher that sends the item's action; none uses the shared one.
    void setDispatcher(ActionDispatcher* dispatcher) { m_dispatcher = dispatcher; }

private:
    void send();

    QString m_action;
    Responder::Ref m_target;
    qint64 m_tag = 0;
    QString m_identifier;
    int m_state = ControlState::Off;
    bool m_alternate = false;
    ActionDispatcher* m_dispatcher = nullptr;
};
