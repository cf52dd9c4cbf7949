/*
 * Collects the steps creation tools have in common: recording a new shape for undo, hit testing,
 * alerts, rectangle arithmetic, construction lines and asking for a size. SaveCreatedShape wraps
 * the shape in an undo record and lets PerformCreationUndo carry it out. The functions keep no
 * state between calls, and those that take a layer accept null.
 */
#include "app/tools/creation/CreationToolSupport.h"

#include "app/tools/QLCreateShapeDialogs.h"

#include "app/tools/framework/QLOverlayView.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/graphics/GraphicsContext.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

void PerformCreationUndo(Layer* layer, BaseUndoInfo* record)
{
    if (!record)
        return;
    // The record is performed even without a layer or a document manager, by a temporary manager
    // that lasts only for this call. A caller must not use the record afterwards on the assumption
    // that it still owns it.
    if (CUndoManager* undo = layer ? DocumentUndoManager(layer->GetDocument()) : nullptr) {
        undo->PerformUndoInfo(record);
    } else {
        CUndoManager none;
        none.PerformUndoInfo(record);
    }
}

void SaveCreatedShape(Layer* layer, CQLShape* shape)
{
    if (layer && shape)
        PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, shape, kCreateAddFlags));
}

CQLShape* HitShapeAtPoint(Layer* layer, const CoordPoint& point)
{
    if (!layer)
        return nullptr;
    TestOnShapeQuery query;
    query.fPoint = point;
    TestPtOnShapeAction test(layer, &query);
    // The action writes its findings into the query it was given by address, so the hit is read
    // from there after the pass.
    test.ApplyToLayer(false);
    return query.fHitShape;
}

void Beep()
{
    AppKitServices::beeper().beep();
}

QString ToolString(const char* text)
{
    return QCoreApplication::translate("QLTools", text);
}

void ShowExplanationAlert(const QString& message)
{
    AppKitServices::alerts().runModal(message);
}

bool GetCircleCenterAndRadius(CQLShape* shape, CoordPoint* centre, float* radius)
{
    if (!shape)
        return false;
    const int type = shape->fShapeType;
    // Only these three shape types are taken to have a centre and radius; others answer false with
    // both outputs untouched. Either output pointer may be null when the caller does not need that
    // value.
    if (type != 20 && type != 21 && type != 23)
        return false;
    const DBPoint* c = shape->GetShapeDBPointConst(0);
    if (!c)
        return false;
    if (centre)
        *centre = c->GetCoordPoint();
    if (radius) {
        // A circle reports its own radius and an arc gives its horizontal one. Anything else of an
        // accepted type is measured from point 0, the centre, to point 1.
        if (auto* circle = dynamic_cast<CQLCircle*>(shape))
            *radius = circle->GetRadius();
        else if (auto* arc = dynamic_cast<CQLProtoArcShape*>(shape))
            *radius = arc->fRadii.h;
        else
            *radius = PointLength(shape->GetShapePoint(1) - c->GetCoordPoint());
    }
    return true;
}

// Orders the corners, so the drag direction does not matter: v 5, h 1 and v 2, h 8 give top 2,
// left 1, bottom 5, right 8.
CoordRect SpanRect(const CoordPoint& a, const CoordPoint& b)
{
    return CoordRect(
        std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h));
}

CoordRect AroundCentre(const CoordPoint& c, float r)
{
    return CoordRect(c.v - r, c.h - r, c.v + r, c.h + r);
}

// Scales about the origin, so the position changes along with the size: 1, 2, 3, 4 by 2 becomes 2,
// 4, 6, 8.
CoordRect ScaleRect(const CoordRect& r, float factor)
{
    return CoordRect(r.top * factor, r.left * factor, r.bottom * factor, r.right * factor);
}

void DrawConstructionLines(GraphicsContext& context, Layer* layer, const CoordPoint* points,
    int count, QPointF scrollOffset)
{
    // A line needs two points. The path is left open, so three points give two segments.
    if (!layer || !points || count < 2)
        return;
    context.SaveGState();
    context.SetAlpha(1);
    context.SetLineWidth(1);
    context.SetRGBStrokeColor(0, 0, 0, 1);
    context.BeginPath();
    for (int i = 0; i < count; ++i) {
        const CPoint p = layer->ModelToSurfacePoint(points[i]);
        // Scrolling is taken off to reach view coordinates, and the half point centres a line of
        // width 1 on a pixel instead of across two. Surface 100 with scroll 30 gives 70.5.
        const double x = p.h - scrollOffset.x() + 0.5;
        const double y = p.v - scrollOffset.y() + 0.5;
        if (i == 0)
            context.MoveToPoint(x, y);
        else
            context.AddLineToPoint(x, y);
    }
    context.StrokePath();
    context.RestoreGState();
}

void InvalidateWholeOverlay(QLOverlayView* overlay)
{
    if (overlay)
        overlay->setNeedsDisplayInRect(QRectF(overlay->rect()));
}

bool AskShapeSize(Layer* layer, const QString& title, float* width, float* height)
{
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document || !width || !height)
        return false;
    std::unique_ptr<QLCreateRectDialog> dialog = QLCreateRectDialog::make(document->GetDimUnitDS());
    if (!dialog)
        return false;
    dialog->setTitle(title);
    // Cancel leaves width and height as they were. After OK both are written even when the answer
    // is false, as with 0 and 5, so callers must go by the result.
    if (dialog->runModal() != 1)
        return false;
    *width = dialog->getWidth();
    *height = dialog->getHeight();
    return *width > 0 && *height > 0;
}
