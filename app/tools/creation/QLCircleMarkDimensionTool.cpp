/*
 * Places a centre mark on a circular shape picked with one click. Activation resets the picking
 * state, and the click then runs through the base dimension tool before the shape is looked up. A
 * hit yields a CQLCenterDim that takes its centre, radii and angle from the shape and is added
 * through an undo record. A miss raises the error count, which the next hit or activation sets
 * back to 0.
 */
#include "app/tools/creation/QLCircleMarkDimensionTool.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/QLRadiusDimensionTool.h"
#include "app/tools/framework/QLToolsController.h"
#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLEllipticalShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/undo/ObjectCreateUndoInfo.h"

void QLCircleMarkDimensionTool::activate()
{
    QLDimensionTool::activate();
    setPickingState(1);
    setPickingEdgeErrorCount(0);
}

QString QLCircleMarkDimensionTool::cursorStringForState(int32_t) const
{
    return ToolString("Click Circle/Arc");
}

CQLShape* QLCircleMarkDimensionTool::checkEdgePoint(const CoordPoint& p)
{
    return FindCircularShapeAtPoint(activeLayer(), p);
}

// The return value is the base class's result on every path, so it does not tell the caller
// whether a mark was made.
bool QLCircleMarkDimensionTool::doItsStuff(const ToolEvent& event)
{
    // Holds a shared reference so the tool outlives this call even if the base handling drops its
    // last other owner.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool result = QLDimensionTool::doItsStuff(event);
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document)
        return result;
    const CoordPoint p = initialLPointForEvent(event);
    // The cast is unchecked, so the lookup must return nothing but CQLEllipticalShape objects or
    // null.
    auto* shape = static_cast<CQLEllipticalShape*>(checkEdgePoint(p));
    if (!shape) {
        countMissWithAlert(ToolString("You must click on a circle, ellipse, or circular arc."));
        return result;
    }
    setPickingEdgeErrorCount(0);
    auto* mark = new CQLCenterDim;
    // A plain point at the centre; the link below ties it to the shape.
    mark->fCenterPoint.SetCoordPoint(shape->GetCenter());
    mark->fRadii = shape->GetRadii();
    PenModel pen;
    InitPenModelFromDocument(pen, document, false);
    mark->SetPenModel(pen);
    mark->fAngle = shape->UsesAngle() ? shape->fAngle : 0;
    mark->SetSurfaceManager(layer);
    mark->fStandard = GetLayerDimStd(layer);
    if (DimensionLinkingOn()) {
        new ArcDimPoint(mark, 0, shape);
        // Point 0 of the mark, its centre, is linked to each point of the shape, with the index i
        // telling the links apart.
        for (long i = 0; i < shape->GetNumShapePoints(); ++i)
            LinkDBPointTo(
                mark->GetShapeDBPoint(0), mark, 0, shape->GetShapeDBPoint(i), shape, int(i));
    }
    // The extents depend on the centre and radii, so they are computed after those are set and
    // before the mark is handed to the undo record.
    mark->RecalcExtents();
    PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, mark, kCreateAddFlags));
    return result;
}

void RegisterCircleMarkDimensionTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLCircleMarkDimensionTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLCircleMarkDimensionTool>(view, frame);
        });
}
