/*
 * Reads and writes the object info texts of the selected shapes and tells a delegate when they
 * must be shown again. Free functions work on a layer: they filter the selection, find the text
 * the shapes share and register one undo record for an edit. The class adds the document, maps
 * panel index i to shape text i + 1 and follows notifications. Its subscriptions name the current
 * layer and shapes as senders, so a change of either means unsubscribing and subscribing anew.
 */
#include "ui/panels/QLPEditObjectInfoUtils.h"

#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/LayerHelpers.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/DocEditObjectFieldUndoInfo.h"
#include "engine/undo/TransformCommands.h"

namespace {

// Text 0 to 4 is the valid range; an index outside it, a null shape or one without object info
// gives no value, which differs from an empty text.
std::optional<std::string> ShapeText(CQLShape* shape, int text)
{
    if (!shape || !shape->HasObjectInfo() || text < 0 || text > 4)
        return std::nullopt;
    return shape->GetObjectInfoField(text);
}

std::optional<std::string> Shared(const ShapeArray& shapes, int text)
{
    // The list must not be empty, since the first shape gives the value to compare with. Texts
    // "A", "A", "B" match at index 1 and reset the value at index 2, which also ends the loop.
    std::optional<std::string> value = ShapeText(shapes[0], text);
    for (uint64_t i = 1; value && i < shapes.GetCount(); ++i) {
        if (ShapeText(shapes[i], text) != value)
            value.reset();
    }
    return value;
}

} // namespace

ShapeArray ObjectInfoActingShapes(Layer* layer)
{
    ShapeArray shapes;
    if (!layer)
        return shapes;
    shapes = layer->GetSelection();
    RemoveLockedShapes(&shapes, false);
    RemoveUnmovableShapes(&shapes);
    return shapes;
}

std::optional<std::string> SharedObjectInfoText(Layer* layer, int text)
{
    if (!layer || layer->GetSelectionCount() == 0)
        return std::nullopt;
    const ShapeArray acting = ObjectInfoActingShapes(layer);
    if (acting.GetCount() > 0)
        return Shared(acting, text);
    // Only shapes that may not change: they still show what they share.
    const ShapeArray selection = layer->GetSelection();
    return Shared(selection, text);
}

bool SetObjectInfoTextOfSelection(Layer* layer, int text, const std::string& value)
{
    // Shapes that differ count as showing an empty text here. Ending the edit of such a blank
    // field therefore changes nothing, instead of wiping the different texts; the same rule means
    // an empty value cannot clear them.
    if (!layer || value == SharedObjectInfoText(layer, text).value_or(std::string()))
        return false;
    const ShapeArray acting = ObjectInfoActingShapes(layer);
    if (acting.GetCount() == 0)
        return false;
    PerformUndoInfoOnLayer(layer, new DocEditObjectFieldUndoInfo(acting, value, int16_t(text)));
    return true;
}

QLPEditObjectInfoUtils::QLPEditObjectInfoUtils() = default;

QLPEditObjectInfoUtils::~QLPEditObjectInfoUtils()
{
    unsubscribeFromNotifications();
}

void QLPEditObjectInfoUtils::setDocument(CDocument* document)
{
    if (document == m_document)
        return;
    // The old subscriptions go before m_document changes, because subscribeToNotifications takes
    // its senders from the new document.
    unsubscribeFromNotifications();
    m_document = document;
    subscribeToNotifications();
}

Layer* QLPEditObjectInfoUtils::activeLayer() const
{
    return m_document ? m_document->GetActiveLayer() : nullptr;
}

void QLPEditObjectInfoUtils::subscribeToNotifications()
{
    if (!m_document)
        return;
    if (!m_observer)
        m_observer = std::make_unique<QLPObjCNotificationObserver>(this);
    // This subscription is made before the layer is tested, so a document without an active layer
    // still reports when it gets one.
    m_observer->subscribeToNotification(kDBDocumentActiveLayerDidChange, m_document);
    Layer* layer = activeLayer();
    if (!layer)
        return;
    m_observer->subscribeToNotification(kLayerSelectionDidChange, layer);
    // The whole selection is observed, locked shapes included, since unlocking one can enable the
    // fields.
    const ShapeArray selection = layer->GetSelection();
    for (uint64_t i = 0; i < selection.GetCount(); ++i) {
        m_observer->subscribeToNotification(kShapeObjectInfoFieldDidChange, selection[i]);
        m_observer->subscribeToNotification(kShapeLockStatusDidChange, selection[i]);
    }
}

void QLPEditObjectInfoUtils::unsubscribeFromNotifications()
{
    if (m_observer)
        m_observer->unsubscribe();
}

QString QLPEditObjectInfoUtils::getFieldNameAtIndex(int index) const
{
    CDocObjectInfo* titles = m_document ? m_document->GetObjectInfo() : nullptr;
    return titles ? QString::fromStdString(titles->GetFieldName(index)) : QString();
}

std::optional<QString> QLPEditObjectInfoUtils::fieldValueAtIndexForShape(int index, CQLShape* shape)
{
    if (index < 0 || index > 3)
        return std::nullopt;
    // Panel index 0 reads text 1, because text 0 is the name.
    const std::optional<std::string> text = ShapeText(shape, index + 1);
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

QString QLPEditObjectInfoUtils::getFieldValueAtIndex(int index) const
{
    if (index < 0 || index > 3)
        return QString();
    return QString::fromStdString(
        SharedObjectInfoText(activeLayer(), index + 1).value_or(std::string()));
}

void QLPEditObjectInfoUtils::setFieldValueAtIndex(const QString& value, int index)
{
    if (index >= 0 && index <= 3)
        SetObjectInfoTextOfSelection(activeLayer(), index + 1, value.toStdString());
}

bool QLPEditObjectInfoUtils::isEnabled() const
{
    Layer* layer = activeLayer();
    if (!layer)
        return false;
    ShapeArray checking = layer->GetSelection();
    RemoveLockedShapes(&checking, true);
    return checking.GetCount() > 0;
}

bool QLPEditObjectInfoUtils::hasSelectedObjects() const
{
    Layer* layer = activeLayer();
    return layer && layer->GetSelectionCount() > 0;
}

void QLPEditObjectInfoUtils::textDidChange(int text)
{
    // Text 0 has no field here; text 1 updates panel index 0.
    if (text > 0 && m_delegate)
        m_delegate->updateFieldValueAtIndex(text - 1);
}

void QLPEditObjectInfoUtils::selectionDidChange()
{
    if (m_delegate)
        m_delegate->updateAll();
}

void QLPEditObjectInfoUtils::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    Q_UNUSED(fromObject);
    if (name == QLatin1String(kShapeObjectInfoFieldDidChange)) {
        // The entry "Index" holds a pointer to an int16_t, not the number itself. A missing entry
        // yields a null pointer and the notification is ignored.
        const QVariant index = userInfo ? userInfo->value(QStringLiteral("Index")) : QVariant();
        if (auto* text = static_cast<const int16_t*>(index.value<void*>()))
            textDidChange(*text);
    } else if (name == QLatin1String(kShapeLockStatusDidChange)) {
        selectionDidChange();
    } else if (name == QLatin1String(kLayerSelectionDidChange)
        || name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        // Another layer or selection means other senders, so the subscriptions are rebuilt before
        // the delegate reads the new values. A lock change above keeps the same senders and needs
        // no rebuild.
        unsubscribeFromNotifications();
        subscribeToNotifications();
        selectionDidChange();
    }
}
