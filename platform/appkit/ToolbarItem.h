/*
 * Joins QAction and UserInterfaceItem in one object, so that what is validated is also what the
 * toolbar shows. Label, title and enabled state live in the QAction; the selector, target, tag and
 * identifier are stored here.
 */
#pragma once

#include "platform/appkit/Responder.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QAction>

class ActionDispatcher;

// A toolbar item: a QAction with an identifier and a label that sends its selector like a menu
// item; the dispatcher validates it periodically while its toolbar shows.
class ToolbarItem : public QAction, public UserInterfaceItem {
    Q_OBJECT

public:
    ToolbarItem(const QString& identifier, const QString& label, const QString& action,
        QObject* parent = nullptr);

    Kind itemKind() const override { return Kind::ToolbarItem; }
    QString action() const override { return m_action; }
    void setAction(const QString& action) { m_action = action; }
    Responder* target() const override { return m_target.get(); }
    // Null clears the target, which leaves the action to the responder chain.
    void setTarget(Responder* target) { m_target = target ? target->ref() : Responder::Ref(); }
    qint64 tag() const override { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    QString identifier() const override { return m_identifier; }
    QString label() const { return text(); }
    void setLabel(const QString& label) { setText(label); }

    // The QAction:: qualification is needed here and in setEnabled(), as an unqualified call would
    // call the override itself without end.
    bool isEnabled() const override { return QAction::isEnabled(); }
    void setEnabled(bool enabled) override { QAction::setEnabled(enabled); }
    QString title() const override { return text(); }
    QObject* itemObject() override { return this; }

    // Not owned, so it must outlive the item or be reset to null, which selects the shared
    // dispatcher.
    void setDispatcher(ActionDispatcher* dispatcher) { m_dispatcher = dispatcher; }

private:
    void send();

    QString m_identifier;
    QString m_action;
    Responder::Ref m_target;
    qint64 m_tag = 0;
    ActionDispatcher* m_dispatcher = nullptr;
};
