#pragma once

#include "engine/document/Layer.h"

class CDocument;
class QLDistanceFormatter;
class QLPObjCNotificationObserver;
class ResizePointPicking;
class StdFrame;

// What the position and size panel and the image resize panel follow and read alike.

// The active layer's selection and snap.
void SubscribeToResizeLayer(QLPObjCNotificationObserver& observer, Layer* layer);
void UnsubscribeFromResizeLayers(QLPObjCNotificationObserver& observer);
// The extents, datum and lock status of the first shape of the selection, when there is one.
void SubscribeToResizeShape(QLPObjCNotificationObserver& observer, const ShapeArray& selection);
void UnsubscribeFromResizeShapes(QLPObjCNotificationObserver& observer);
// The document's distance and angle units and angle snap, and its frame's ruler origin.
void SubscribeToResizeUnits(QLPObjCNotificationObserver& observer, CDocument& doc);
// Ends the rest of a panel's observation once the base has unsubscribed.
void EndResizeObservation(
    QLPObjCNotificationObserver& observer, const void* owner, ResizePointPicking& picking);

// The layer's unlocked selected shapes a resize may change, in selection order.
void GetAppropriateResizeShapes(Layer* layer, ShapeArray& into);
// The shape's datum from the ruler origin in absolute mode, else none.
CoordPoint ResizeReferencePosition(CQLShape* shape, StdFrame* frame, bool absolute);
// Gives the formatter the document's distance units when they show differently from its own;
// answers whether they did.
bool AdoptResizeDimUnits(QLDistanceFormatter& formatter, const CDocument& doc);
