/*
 * Follows one pen attribute of the active layer's selection and reports its value to a delegate.
 * The base class subscribes to the document, its active layer and the selected shapes;
 * processNotification moves these subscriptions along and calls update, which in the subclasses
 * reads currentValue and passes it on. currentValue in turn asks the subclass for a shape's or the
 * document's value. Observing starts with startObserving and must be ended before the document is
 * replaced, because subscriptions are removed by way of the current document.
 */
#include "ui/panels/attributes/QLPBorderPositionAttributeUtils.h"

#include "engine/core/CQLPCocoaObserver.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/attributes/AttributeSetters.h"

#include <cstring>

namespace {

constexpr const char kDocumentPenStyleDidChange[] = "DocumentPenStyleDidChange";
constexpr int kBorderPositionKind = 7;
constexpr int kPenStyleKind = 6;

} // namespace

// The two names are kept as pointers, not copied, so they must outlive the object; the subclasses
// here pass constants and literals.
QLPSingleAttributeUtils::QLPSingleAttributeUtils(CDocument* document, int kind,
    const char* documentName, const char* shapeName, QObject* parent)
    : QObject(parent)
    , fDocument(document)
    , fKind(kind)
    , fDocumentName(documentName)
    , fShapeName(shapeName)
{
}

QLPSingleAttributeUtils::~QLPSingleAttributeUtils()
{
    // The observer was created with a pointer to this object, so it must be released before the
    // object goes.
    endObserving();
}

void QLPSingleAttributeUtils::startObserving()
{
    // An existing observer makes this a no-op, even if it was created while there was no document.
    // After setDocument, call endObserving first and then this.
    if (fObserver)
        return;
    fObserver = CreateCocoaObserver(this, nullptr, nullptr);
    if (!fObserver || !fDocument)
        return;
    for (const char* name : {kDBDocumentActiveLayerWillChange, kDBDocumentActiveLayerDidChange,
             fDocumentName})
        SubscribeToNotification(fObserver, name, fDocument);
    startObservingLayer(fDocument->GetActiveLayer());
}

void QLPSingleAttributeUtils::endObserving()
{
    if (!fObserver)
        return;
    // The notification center may already be gone at shutdown; unsubscribing is skipped then, but
    // the observer is still released below.
    if (fDocument && CQLPNotificationCenter::IsAlive()) {
        for (const char* name : {kDBDocumentActiveLayerWillChange,
                 kDBDocumentActiveLayerDidChange, fDocumentName})
            UnsubscribeFromNotification(fObserver, name, fDocument);
        endObservingLayer(fDocument->GetActiveLayer());
    }
    // endObservingLayer drops just the selection notification, so the shape names need this call
    // of their own.
    endObservingShapes();
    CQLPCocoaObserver::Release(fObserver);
    fObserver = nullptr;
}

void QLPSingleAttributeUtils::startObservingLayer(Layer* layer)
{
    if (!fObserver || !layer)
        return;
    SubscribeToNotification(fObserver, kLayerSelectionDidChange, layer);
    startObservingLayerShapes(layer);
}

void QLPSingleAttributeUtils::endObservingLayer(Layer* layer)
{
    if (fObserver && layer && CQLPNotificationCenter::IsAlive())
        UnsubscribeFromNotification(fObserver, kLayerSelectionDidChange, layer);
}

// The shape names are subscribed once for any sender; notifications of shapes outside the
// active layer's selection drop.
void QLPSingleAttributeUtils::startObservingLayerShapes(Layer* layer)
{
    if (!fObserver || !layer || !layer->HasSelection())
        return;
    SubscribeToNotification(fObserver, fShapeName, nullptr);
    SubscribeToNotification(fObserver, kShapeLockStatusDidChange, nullptr);
}

void QLPSingleAttributeUtils::endObservingShapes()
{
    if (!fObserver || !CQLPNotificationCenter::IsAlive())
        return;
    UnsubscribeFromNotification(fObserver, fShapeName, nullptr);
    UnsubscribeFromNotification(fObserver, kShapeLockStatusDidChange, nullptr);
}

void QLPSingleAttributeUtils::processNotification(
    const QString& name, void* fromObject, const QVariantMap*)
{
    if (!fDocument)
        return;
    const QByteArray n = name.toLatin1();
    if (n == kDBDocumentActiveLayerWillChange) {
        // At this point the active layer is still the old one, and this is the last chance to
        // unsubscribe from it; the matching DidChange then finds the new layer.
        endObservingLayer(fDocument->GetActiveLayer());
    } else if (n == kDBDocumentActiveLayerDidChange) {
        startObservingLayer(fDocument->GetActiveLayer());
    } else if (n == kLayerSelectionDidChange) {
        // Ending first keeps the names from being subscribed a second time, and leaves them
        // unsubscribed when the new selection is empty.
        endObservingShapes();
        startObservingLayerShapes(fDocument->GetActiveLayer());
        update();
    } else if (n == fDocumentName) {
        update();
    } else if (n == fShapeName || n == kShapeLockStatusDidChange) {
        Layer* layer = fDocument->GetActiveLayer();
        // The sender is cast to a shape only after the name has shown that a shape sent it. The
        // selection test is needed because the shape names are subscribed for any sender.
        if (layer && layer->IsInSelection(static_cast<const CQLShape*>(fromObject)))
            update();
    }
}

int QLPSingleAttributeUtils::currentValue() const
{
    if (!fDocument)
        return -1;
    Layer* layer = fDocument->GetActiveLayer();
    const uint64_t count = layer ? layer->GetSelectionCount() : 0;
    if (count == 0)
        return documentValue();
    const ShapeArray& selection = layer->GetSelection();
    // A single shape answers for itself, locked or not.
    if (count == 1)
        return shapeValue(selection[0]);
    // Unlocked shapes decide; locked ones only when no unlocked shape has the attribute. Both
    // values are read from the shapes with a border position: a pen style goes with it.
    for (bool locked : {false, true}) {
        // any marks that a first value was taken, so that value isn't compared with the initial
        // -1. Unlocked shapes with 1 and 1 beside a locked one with 3 give 1; unlocked 1 and 3
        // give -1 at once, without a look at the locked shapes.
        int value = -1;
        bool any = false;
        for (CQLShape* shape : selection) {
            if (shape->IsLocked() != locked || !shape->SupportsAttribute(kBorderPositionKind))
                continue;
            const int v = shapeValue(shape);
            if (any && v != value)
                return -1;
            value = v;
            any = true;
        }
        if (any)
            return value;
    }
    return -1;
}

void QLPSingleAttributeUtils::isEnabled(bool* enabled, bool* shouldShow) const
{
    // Without a document the caller's flags stay as they were, which is why they have to be set
    // beforehand.
    if (!fDocument || !enabled || !shouldShow)
        return;
    Layer* layer = fDocument->GetActiveLayer();
    if (!layer || layer->GetSelectionCount() == 0) {
        *enabled = true;
        *shouldShow = true;
        return;
    }
    bool show = false, enable = false;
    for (CQLShape* shape : layer->GetSelection()) {
        // This tests the object's own kind, unlike currentValue, which tests the border-position
        // kind for both subclasses.
        if (!shape->SupportsAttribute(fKind))
            continue;
        show = true;
        if (!shape->IsLocked()) {
            // One unlocked shape with the attribute settles both flags; with locked ones alone the
            // attribute is shown but not enabled.
            enable = true;
            break;
        }
    }
    *enabled = enable;
    *shouldShow = show;
}

QLPBorderPositionAttributeUtils::QLPBorderPositionAttributeUtils(CDocument* document, QObject* parent)
    : QLPSingleAttributeUtils(document, kBorderPositionKind, kDocumentPenAlignmentDidChange,
        "BorderPositionDidChange", parent)
{
}

void QLPBorderPositionAttributeUtils::setBorderPosition(int position)
{
    // The document is tested because its layer is asked for here; a null layer is left to the
    // setter. The delegate isn't called from here.
    if (document())
        SetPenBorderPosition(document()->GetActiveLayer(), position);
}

void QLPBorderPositionAttributeUtils::updateBorder()
{
    if (fDelegate)
        fDelegate->updateBorderPosition(borderPosition());
}

int QLPBorderPositionAttributeUtils::shapeValue(CQLShape* shape) const
{
    return shape->GetPenModel().fAlignment;
}

int QLPBorderPositionAttributeUtils::documentValue() const
{
    // Reached through currentValue, which has already ruled out a null document.
    return document()->GetPenAlignment();
}

QLPPenStyleAttributeUtils::QLPPenStyleAttributeUtils(CDocument* document, QObject* parent)
    : QLPSingleAttributeUtils(
        document, kPenStyleKind, kDocumentPenStyleDidChange, "PenStyleDidChange", parent)
{
}

void QLPPenStyleAttributeUtils::updatePen()
{
    // Without a delegate the selection isn't even read.
    if (fDelegate)
        fDelegate->updatePenStyle(penStyle());
}

int QLPPenStyleAttributeUtils::shapeValue(CQLShape* shape) const
{
    return shape->GetPenStyle();
}

int QLPPenStyleAttributeUtils::documentValue() const
{
    return document()->GetPenStyle();
}
