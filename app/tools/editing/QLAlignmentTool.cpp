/*
 * Turns one click into an alignment of the active layer's selection. Activation reads the Control
 * key once, which settles whether the click names a point or a shape, and then shows a prompt that
 * follows the pointer. The click handler drops locked shapes, builds the mode word from the tool
 * id and calls AlignSelection, after which the delegate is told that the tool has finished. A
 * click that should name a shape but hits none leaves the tool active.
 */
#include "app/tools/editing/QLAlignmentTool.h"

#include "app/tools/editing/AlignDistribute.h"
#include "app/tools/editing/EditingTools.h"
#include "app/tools/editing/QLDistributeOnLineTool.h"
#include "app/tools/editing/QLSelectPointTool.h"
#include "app/tools/editing/QLZoomTool.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/QLDocumentScreenView.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"

#include <cmath>

namespace {

QPointF Rounded(QPointF p)
{
    // Halves go up, for negative values too: 2.5 gives 3 and -2.5 gives -2.
    return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

} // namespace

int32_t QLAlignmentTool::flagsForToolId(int64_t id)
{
    switch (id) {
    case 1000:
        return kAlignLeft;
    case 1001:
        return kAlignRight;
    case 1002:
        return kAlignTop;
    case 1003:
        return kAlignBottom;
    case 1004:
        return kAlignVerticalCentres;
    case 1005:
        return kAlignHorizontalCentres;
    default:
        return 0;
    }
}

void QLAlignmentTool::activate()
{
    QLTool::activate();
    // Must be set before mouse processing is enabled, which picks the prompt text by it.
    m_useRefPoint = AppKitServices::modifierKeys().currentModifierFlags() & ModifierFlag::Control;
    enableMouseMovementsProcessing();
}

void QLAlignmentTool::finish()
{
    disableMouseMovementsProcessing();
}

void QLAlignmentTool::enableMouseMovementsProcessing()
{
    QLTool::enableMouseMovementsProcessing();
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setScrollView(enclosingScrollView());
    prompt.setCursorType(PromptCursorType::none);
    prompt.setString(
        EditingToolString(m_useRefPoint ? "Click Reference Point" : "Click Reference Object"));
    prompt.activate();
    // Chosen with the pointer elsewhere (a panel's button): what the tool waits for is shown
    // in the drawing, where the click is to come, until the pointer comes in.
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!mouseEntered() && scroll && scroll->documentView()) {
        const QRectF visible = scroll->documentVisibleRect();
        const double width = prompt.textLabel() ? prompt.textLabel()->width() : 0;
        // Centred across and a quarter of the way down: with 800 by 600 visible from (0, 0) and a
        // label 100 wide, the prompt goes to (350, 150).
        prompt.updateWithPoint(Rounded(
            QPointF(visible.center().x() - width / 2, visible.top() + visible.height() / 4)));
    }
}

void QLAlignmentTool::disableMouseMovementsProcessing()
{
    QLTool::disableMouseMovementsProcessing();
    QLCursorPrompt::sharedCursorPrompt().deactivate();
}

void QLAlignmentTool::processMouseMoveEvent(const ToolEvent& event)
{
    if (mouseEntered())
        if (QLDocumentScreenView* v = view())
            QLCursorPrompt::sharedCursorPrompt().updateWithPoint(
                Rounded(v->convertPointFromEvent(event)));
    ReportMouseLPoint(this, event);
}

void QLAlignmentTool::handleMouseEntered(const ToolEvent& event)
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.activate();
    // With the pointer over another window the prompt is activated but not moved.
    if (QLDocumentScreenView* v = view(); v && !mouseIsOverOtherWindow())
        prompt.updateWithPoint(Rounded(v->convertPointFromEvent(event)));
    ReportMouseLPoint(this, event);
}

void QLAlignmentTool::handleMouseExited(const ToolEvent&)
{
    QLCursorPrompt::sharedCursorPrompt().deactivate();
}

void QLAlignmentTool::finishTool()
{
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
}

bool QLAlignmentTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer) {
        finishTool();
        return result;
    }
    // Taken before locked shapes are dropped, so that a selection lost to locking beeps, while one
    // that was empty from the start ends the tool silently.
    const bool hadSelection = layer->HasSelection();
    Layer::DeselectLockedShapes(layer);
    if (hadSelection && !layer->HasSelection()) {
        AppKitServices::beeper().beep();
        finishTool();
        return result;
    }
    const int32_t flags = flagsForToolId(toolId());
    // Flags of 0 come from a tool id outside 1000 to 1005.
    if (!layer->HasSelection() || flags == 0) {
        finishTool();
        return result;
    }
    const CoordPoint p = LayerPointForEvent(*this, event);
    // The same flags serve the moved shapes and the reference, so left edges go to the left edge
    // of the clicked shape.
    const uint64_t mode = AlignmentMode(m_useRefPoint ? kAlignToPoint : kAlignToShape, flags);
    if (m_useRefPoint) {
        AlignSelection(layer, mode, flags, nullptr, &p, true);
        finishTool();
        return true;
    }
    TestOnShapeQuery query;
    query.fPoint = p;
    TestPtOnShapeAction test(layer, &query);
    test.ApplyToLayer(false);
    if (!query.fHitShape) {
        // A miss does not call finishTool, so the user can click again.
        AppKitServices::beeper().beep();
        return true;
    }
    // Option held at the click aligns to the very shape that was hit; without it a grouped shape
    // stands for its outermost group.
    AlignSelection(layer, mode, flags, query.fHitShape, nullptr, !initialEventHasOptionModifier());
    finishTool();
    return true;
}

void RegisterAlignmentTools()
{
    QLToolsController::registerToolClass(QStringLiteral("QLAlignmentTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLAlignmentTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLDistributeOnLineTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLDistributeOnLineTool>(view, frame);
        });
}
