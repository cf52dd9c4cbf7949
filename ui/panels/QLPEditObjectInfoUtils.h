#pragma once

#include "engine/core/QLPCocoaNotificationObserver.h"
#include "engine/document/Layer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class CDocument;
class CQLShape;
class QLPObjCNotificationObserver;

// The selected shapes of the layer that an object-info edit may change: no locked shapes, no
// shapes tied to locked ones, no attached value labels.
ShapeArray ObjectInfoActingShapes(Layer* layer);
// The text (0 the name, 1 to 4 fields 2 to 5) all of the layer's acting shapes share; when
// every selected shape was filtered out, the one the whole selection shares. None when they
// differ, when one has no object info or when nothing is selected.
std::optional<std::string> SharedObjectInfoText(Layer* layer, int text);
// Sets the text on the acting shapes through one "Edit Object Info" record, unless it equals
// the shared text shown. Answers whether a record was registered.
bool SetObjectInfoTextOfSelection(Layer* layer, int text, const std::string& value);

// Told by the object info model what to show again.
class QLPEditObjectInfoDelegate {
public:
    virtual void updateAll() = 0;
    virtual void updateFieldNameAtIndex(int index) = 0;
    virtual void updateFieldValueAtIndex(int index) = 0;

protected:
    ~QLPEditObjectInfoDelegate() = default;
};

// The model behind the object info fields: the document's four field titles and the values
// the selected shapes share, following the selection, its lock states and its fields.
// Panel index i shows title i and edits shape text i + 1.
class QLPEditObjectInfoUtils : public QObject, public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    QLPEditObjectInfoUtils();
    ~QLPEditObjectInfoUtils() override;

    CDocument* document() const { return m_document; }
    void setDocument(CDocument* document);
    QLPEditObjectInfoDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPEditObjectInfoDelegate* delegate) { m_delegate = delegate; }

    void subscribeToNotifications();
    void unsubscribeFromNotifications();

    QString getFieldNameAtIndex(int index) const;
    static std::optional<QString> fieldValueAtIndexForShape(int index, CQLShape* shape);
    QString getFieldValueAtIndex(int index) const;
    void setFieldValueAtIndex(const QString& value, int index);
    // A document and an unlocked selected shape.
    bool isEnabled() const;
    bool hasSelectedObjects() const;

    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

protected:
    Layer* activeLayer() const;
    // What a changed text of the index tells the delegate.
    virtual void textDidChange(int text);
    virtual void selectionDidChange();

private:
    CDocument* m_document = nullptr;
    QLPEditObjectInfoDelegate* m_delegate = nullptr;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
};
