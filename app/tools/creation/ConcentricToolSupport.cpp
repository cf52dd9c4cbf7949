/*
 * Drives the prompt that follows the mouse, counts missed clicks and sizes the block during a
 * drag. PromptFollowsNextDrag is meant to be called repeatedly: it takes one event per call and
 * answers false when following should end.
 */
#include "app/tools/creation/ConcentricToolSupport.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/PerpLineSkPBlock.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/view/QLDocumentScreenView.h"
#include "engine/geometry/PointArithmetic.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"

#include <cmath>

void SetUpClickPrompt(const char* text)
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setCursorType(PromptCursorType::plus);
    prompt.setString(ToolString(text));
}

void MovePromptToEvent(QLDocumentScreenView* view, const ToolEvent& event)
{
    const QPointF p = view->convertPointFromEvent(event);
    // Halves round upward on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, so the step is
    // even as the pointer crosses the origin.
    QLCursorPrompt::sharedCursorPrompt().updateWithPoint(
        QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5)));
}

bool PromptFollowsNextDrag(QLDocumentScreenView* view)
{
    const std::optional<ToolEvent> e = AppKitServices::eventSource().next(
        EventMasks::LeftMouseUp | EventMasks::LeftMouseDragged, EventSource::Forever);
    // Having no event ends the loop just as a release does.
    if (!e || e->type() == EventType::LeftMouseUp)
        return false;
    if (view)
        MovePromptToEvent(view, *e);
    return true;
}

void NoteMissedClick(int16_t& misses, const char* explanation)
{
    Beep();
    // The caller keeps the counter and must clear it after a hit; here it is cleared only once the
    // explanation has been shown.
    if (++misses > 3) {
        ShowExplanationAlert(ToolString(explanation));
        misses = 0;
    }
}

void SizeConcentricBlock(PerpLineSkPBlock* block, const CoordPoint& point)
{
    block->fRadius = float(CoordPointDistance(block->fCenter, point));
    // Uses the radius set on the line before. Centre v 10, h 20 and radius 5 give a square from 5,
    // 15 to 15, 25.
    block->fExtent = AroundCentre(block->fCenter, block->fRadius);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    // The last point lies level with the centre at h plus radius, (10, 25) in that case, whatever
    // direction the drag takes.
    if (palette.isActive())
        palette.showCircleSizeForLocation(point, 0, block->fCenter,
            CoordPoint(block->fCenter.v, block->fCenter.h + block->fRadius));
}
