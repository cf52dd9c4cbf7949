/*
 * Holds the subscriptions and readings that the resize panels have in common, as free functions
 * that keep no state: the observer, point picking, formatter and target array all come from the
 * caller. Each subscription names a specific layer, shape, document or frame, so a new one is
 * followed only after another subscribe call.
 */
#include "ui/panels/ResizePanelObservation.h"

#include "app/view/FrameNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/StdFrame.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/panels/ResizePanelValues.h"
#include "ui/panels/ResizePointPicking.h"

void SubscribeToResizeLayer(QLPObjCNotificationObserver& observer, Layer* layer)
{
    if (!layer)
        return;
    observer.subscribeToNotification(kLayerSelectionDidChange, layer);
    observer.subscribeToNotification(kLayerSnapDidChange, layer);
}

void UnsubscribeFromResizeLayers(QLPObjCNotificationObserver& observer)
{
    observer.unsubscribeFromNotification(kLayerSelectionDidChange, nullptr);
    observer.unsubscribeFromNotification(kLayerSnapDidChange, nullptr);
}

// Follows selection[0] alone, whatever else is selected; an empty selection subscribes to nothing.
void SubscribeToResizeShape(QLPObjCNotificationObserver& observer, const ShapeArray& selection)
{
    if (selection.GetCount() == 0)
        return;
    CQLShape* shape = selection[0];
    observer.subscribeToNotification(kShapeExtentsDidChange, shape);
    observer.subscribeToNotification(kShapeDatumDidChange, shape);
    observer.subscribeToNotification(kShapeLockStatusDidChange, shape);
}

void UnsubscribeFromResizeShapes(QLPObjCNotificationObserver& observer)
{
    observer.unsubscribeFromNotification(kShapeExtentsDidChange, nullptr);
    observer.unsubscribeFromNotification(kShapeDatumDidChange, nullptr);
    observer.unsubscribeFromNotification(kShapeLockStatusDidChange, nullptr);
}

void SubscribeToResizeUnits(QLPObjCNotificationObserver& observer, CDocument& doc)
{
    observer.subscribeToNotification(kDBDocumentDimUnitsDidChange, &doc);
    observer.subscribeToNotification(kDBDocumentAngDimUnitsDidChange, &doc);
    observer.subscribeToNotification(kDocumentAngleSnapDidChange, &doc);
    // A document without a frame still keeps the three subscriptions above.
    if (StdFrame* f = doc.GetFrame())
        observer.subscribeToNotification(kRulerOriginDidChange, f);
}

void EndResizeObservation(
    QLPObjCNotificationObserver& observer, const void* owner, ResizePointPicking& picking)
{
    observer.unsubscribe();
    AppKitServices::notificationCenter().removeObserver(owner);
    picking.forgetObservation();
}

// Empties the target before the layer check, so a null layer leaves an empty array rather than the
// previous result.
void GetAppropriateResizeShapes(Layer* layer, ShapeArray& into)
{
    into.SetCount(0);
    if (!layer)
        return;
    for (CQLShape* shape : layer->GetSelection())
        if (shape && !shape->IsLocked() && IsAppropriateResizeShape(shape))
            into.Append(shape);
}

// The frame may be null, but the shape must not be in absolute mode. A datum of (30, 50) with the
// ruler origin at (10, 20) gives (20, 30).
CoordPoint ResizeReferencePosition(CQLShape* shape, StdFrame* frame, bool absolute)
{
    if (!absolute)
        return CoordPoint();
    const CoordPoint origin = frame ? frame->GetRulerOrigin() : CoordPoint();
    return shape->GetDatum() - origin;
}

// Compares just these four fields; when they all match, the formatter is left untouched and the
// caller learns from false that nothing was replaced.
bool AdoptResizeDimUnits(QLDistanceFormatter& formatter, const CDocument& doc)
{
    const DimUnitDS units = doc.GetDimUnitDS();
    const DimUnitDS& held = formatter.dimUnitDS();
    if (units.fDisplay == held.fDisplay && units.fUnitToWorld == held.fUnitToWorld
        && units.fConversionTimesFraction == held.fConversionTimesFraction
        && units.fPlaces == held.fPlaces)
        return false;
    formatter.setDimUnitDS(units);
    return true;
}
