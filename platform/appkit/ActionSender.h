#pragma once

#include <QVariant>

class QObject;
class UserInterfaceItem;

// What travels with an action message: the item that sent it, another object that sent it (a
// controller), or a value (the text of insertText:); or nothing.
class ActionSender {
public:
    ActionSender() = default;

    static ActionSender fromItem(UserInterfaceItem* item)
    {
        ActionSender sender;
        sender.m_item = item;
        return sender;
    }
    static ActionSender fromObject(QObject* object)
    {
        ActionSender sender;
        sender.m_object = object;
        return sender;
    }
    static ActionSender fromValue(QVariant value)
    {
        ActionSender sender;
        sender.m_value = std::move(value);
        return sender;
    }

    UserInterfaceItem* item() const { return m_item; }
    QObject* object() const { return m_object; }
    const QVariant& value() const { return m_value; }
    bool isNone() const { return !m_item && !m_object && !m_value.isValid(); }

private:
    UserInterfaceItem* m_item = nullptr;
    QObject* m_object = nullptr;
    QVariant m_value;
};
