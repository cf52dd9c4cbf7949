/*
 * Turns a click into a point of the active layer and passes it, with the modifier flags, to the
 * selection delegate. That delegate is separate from the tool delegate, which hears only that the
 * tool has finished, through stop. The conversion is a free function that other picking tools
 * share, and the registration at the end covers those tools too.
 */
#include "app/tools/editing/QLSelectPointTool.h"

#include "app/tools/editing/QLLayerBySelectionTool.h"
#include "app/tools/editing/QLRotationRefTool.h"
#include "app/tools/editing/QLRulerOriginDraggingTool.h"
#include "app/tools/editing/QLSelectResizePtTool.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLToolsController.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CSurfaceManager.h"

QLSelectPointToolDelegate::~QLSelectPointToolDelegate() = default;

CoordPoint LayerPointForEvent(const QLTool& tool, const ToolEvent& event)
{
    QLDocumentScreenView* v = tool.view();
    const QPointF p = v ? v->convertPointFromEvent(event) : event.locationInWindow();
    // CPoint takes the vertical coordinate first, so y comes before x. Swapping them would mirror
    // the point across the diagonal.
    const CPoint pixel(RoundToSurface(float(p.y())), RoundToSurface(float(p.x())));
    Layer* layer = tool.activeLayer();
    // Without a layer the pixel position itself stands in for the model point, so callers get a
    // usable value but in view units.
    return layer ? layer->SurfaceToModelPoint(pixel) : CoordPoint(pixel);
}

QLSelectPointTool::QLSelectPointTool(QLDocumentScreenView* view, StdFrame* frame)
    : QLTool(view, frame)
{
    addAction(
        QStringLiteral("cancelOperation:"), [this](const ActionSender&) { cancelOperation(); });
}

Cursor QLSelectPointTool::currentCursorForFlagModifiers(quint64)
{
    return QLCursors::arrowQuestionCursor();
}

bool QLSelectPointTool::doItsStuff(const ToolEvent& event)
{
    QLTool::doItsStuff(event);
    const CoordPoint point = LayerPointForEvent(*this, event);
    // With no selection delegate the click is dropped, yet the method still returns true. The tool
    // isn't finished here: it stays until stop is called.
    if (m_selectionDelegate)
        m_selectionDelegate->selectPointToolDidSelectPoint(this, point, event.modifierFlags());
    return true;
}

// Only notifies the tool delegate; the selection delegate isn't told, so a cancelled pick reaches
// it as no call at all.
void QLSelectPointTool::stop()
{
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
}

void QLSelectPointTool::cancelOperation()
{
    stop();
}

// Each factory is stored under its class name as a string, so renaming a class means changing its
// key and whatever looks it up.
void RegisterPointPickingTools()
{
    QLToolsController::registerToolClass(QStringLiteral("QLSelectPointTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLSelectPointTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLSelectResizePtTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLSelectResizePtTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLRotationRefTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRotationRefTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLLayerBySelectionTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLLayerBySelectionTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLRulerOriginDraggingTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRulerOriginDraggingTool>(view, frame);
        });
}
