/*
 * Picks a single point for a panel: the click is converted by the modal base class, delivered to
 * the selection delegate, and followed at once by the end of the tool.
 */
#include "app/tools/editing/QLSelectResizePtTool.h"

#include "app/tools/editing/EditingTools.h"
#include "app/tools/framework/QLCursorPrompt.h"

QLSelectResizePtToolSelectionDelegate::~QLSelectResizePtToolSelectionDelegate() = default;

QLSelectResizePtTool::QLSelectResizePtTool(QLDocumentScreenView* view, StdFrame* frame)
    : QLModalMouseSketcherTool(view, frame)
{
    addAction(
        QStringLiteral("cancelOperation:"), [this](const ActionSender&) { cancelOperation(); });
}

void QLSelectResizePtTool::setupDefaultCursorPromptSettings()
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setCursorType(PromptCursorType::sight);
    prompt.setString(EditingToolString("Click Point"));
}

bool QLSelectResizePtTool::doItsStuff(const ToolEvent& event)
{
    QLModalMouseSketcherTool::doItsStuff(event);
    const CoordPoint point = initialLPointForEvent(event);
    // The point goes out before stop, so the panel has it by the time the tool delegate hears of
    // the finish. Cancelling goes through the same stop, but without this call.
    if (m_selectionDelegate)
        m_selectionDelegate->selectResizePtToolDidSelectPoint(this, point);
    stop();
    return true;
}

bool QLSelectResizePtTool::performSnapRoutinesForPoint(
    CoordPoint* point, uint16_t, const ToolEvent* event, uint16_t snapToObjectType)
{
    // The caller's snap control is ignored and replaced by the object bit alone, whatever other
    // kinds of snapping it asked for.
    return QLModalMouseSketcherTool::performSnapRoutinesForPoint(
        point, kSnapObjectsBit, event, snapToObjectType);
}

void QLSelectResizePtTool::stop()
{
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
}

void QLSelectResizePtTool::cancelOperation()
{
    stop();
}
