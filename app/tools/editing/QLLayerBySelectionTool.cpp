/*
 * Handles one click: it looks through the other visible layers for a shape under the point, makes
 * the first layer with a hit active and selects the shape there. The click is read in the active
 * layer's coordinates and converted for each layer tested, as their scales may differ. The tool
 * then reports itself finished, whether or not anything was hit.
 */
#include "app/tools/editing/QLLayerBySelectionTool.h"

#include "app/tools/editing/QLSelectPointTool.h"
#include "app/tools/editing/QLZoomTool.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/Snapping.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/undo/ChangeActiveLayerUndoInfo.h"
#include "engine/undo/TransformCommands.h"

namespace {

double RatioValue(LongRatio r)
{
    // A zero denominator counts as a ratio of 1, which also avoids dividing by zero.
    return r.fD != 0 ? double(r.fN) / double(r.fD) : 1.0;
}

} // namespace

QLLayerBySelectionTool::QLLayerBySelectionTool(QLDocumentScreenView* view, StdFrame* frame)
    : QLTool(view, frame)
{
    addAction(
        QStringLiteral("cancelOperation:"), [this](const ActionSender&) { cancelOperation(); });
}

Cursor QLLayerBySelectionTool::currentCursorForFlagModifiers(quint64)
{
    return QLCursors::arrowQuestionCursor();
}

void QLLayerBySelectionTool::cancelOperation()
{
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
}

void QLLayerBySelectionTool::activate()
{
    QLTool::activate();
    enableMouseMovementsProcessing();
}

void QLLayerBySelectionTool::finish()
{
    disableMouseMovementsProcessing();
}

void QLLayerBySelectionTool::processMouseMoveEvent(const ToolEvent& event)
{
    ReportMouseLPoint(this, event);
}

bool QLLayerBySelectionTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLTool::doItsStuff(event);
    Layer* active = activeLayer();
    CDocument* document = active ? active->GetDocument() : nullptr;
    if (document) {
        CoordPoint point = LayerPointForEvent(*this, event);
        CoordPoint snapped;
        // Snapping comes before the hit test, so a click close to a shape's point is tested at
        // exactly that point.
        if (SnapToObjects(point, &snapped, kSnapToAnyPoint, document, true))
            point = snapped;
        const double activeScale = RatioValue(active->GetScaleRatio());
        for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext()) {
            if (layer == active || !(layer->GetFlags() & Layer::kVisibleFlag))
                continue;
            // For an active layer at 1/2 and this one at 1/4 the factor is 0.5 / 0.25 = 2, so 3
            // units in the active layer are 6 here.
            const double factor = activeScale / RatioValue(layer->GetScaleRatio());
            TestOnShapeQuery query;
            query.fPoint = CoordPoint(float(point.v * factor), float(point.h * factor));
            TestPtOnShapeAction test(layer, &query);
            test.ApplyToLayer(false);
            if (!query.fHitShape)
                continue;
            // The layer is made active before the shape is selected on it; the break below then
            // lets the first hit in layer order win.
            PerformUndoInfoOnLayer(active, new ChangeActiveLayerUndoInfo(document, layer));
            layer->SelectShape(query.fHitShape, true);
            break;
        }
    }
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
    return result;
}
