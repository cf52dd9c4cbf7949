/*
 * Scrolls the document while the left button is held. doItsStuff runs its own event loop from the
 * press to the release and turns each drag step into a new scroll offset through PanScrollDelta.
 * Between drags, mouse moves just report the pointer's position, and modifier changes go on to the
 * tools controller. The closed hand pushed before the loop is popped after it, so a new way out of
 * the loop must still reach the pop.
 */
#include "app/tools/editing/QLPanTool.h"

#include "app/tools/editing/QLZoomTool.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/EventSource.h"

QPointF PanScrollDelta(QPointF previous, QPointF next)
{
    // y grows downwards in window coordinates, as x grows rightwards: the same sign for both.
    return QPointF(previous.x() - next.x(), previous.y() - next.y());
}

void QLPanTool::activate()
{
    QLTool::activate();
    enableMouseMovementsProcessing();
}

void QLPanTool::finish()
{
    disableMouseMovementsProcessing();
}

Cursor QLPanTool::currentCursorForFlagModifiers(quint64)
{
    return Cursor::openHand();
}

void QLPanTool::processMouseMoveEvent(const ToolEvent& event)
{
    ReportMouseLPoint(this, event);
}

void QLPanTool::flagsChanged(const ToolEvent& event)
{
    if (!mouseEntered())
        return;
    if (auto* d = dynamic_cast<QLToolsController*>(delegate()))
        d->panToolFlagsChanged(this, event);
}

bool QLPanTool::doItsStuff(const ToolEvent& event)
{
    QLTool::doItsStuff(event);
    // Read once from the press, so pressing or letting go of Shift during the drag changes
    // nothing.
    const bool lockAxis = event.hasShiftModifier();
    QPointF previous = event.locationInWindow();
    CursorService& cursors = AppKitServices::cursors();
    cursors.push(Cursor::closedHand());
    EventSource& source = AppKitServices::eventSource();
    enum class Axis { none, horizontal, vertical } axis = Axis::none;
    for (;;) {
        const std::optional<ToolEvent> next = source.next(
            EventMasks::LeftMouseDragged | EventMasks::LeftMouseUp, EventSource::Forever);
        // Running out of events ends the drag just as a release does.
        if (!next || next->type() == EventType::LeftMouseUp)
            break;
        QPointF location = next->locationInWindow();
        if (lockAxis) {
            // Settled once, by the first drag event, where any sideways movement wins: from (10,
            // 10) to (11, 30) the axis is horizontal and the step becomes (11, 10).
            if (axis == Axis::none)
                axis = location.x() != previous.x() ? Axis::horizontal : Axis::vertical;
            if (axis == Axis::horizontal)
                location.setY(previous.y());
            else
                location.setX(previous.x());
        }
        QLDocumentScreenView* v = view();
        QLDocumentScrollView* scroll = enclosingScrollView();
        if (v && scroll) {
            ToolEvent moved = *next;
            moved.setLocationInWindow(location);
            // The test uses the point after the axis lock. A step outside the visible part scrolls
            // nothing, but previous still moves on below, so coming back in doesn't jump by the
            // distance skipped.
            if (scroll->documentVisibleRect().contains(v->convertPointFromEvent(moved))) {
                // Moving left from x 100 to 90 gives +10, so the offset grows and the drawing goes
                // left with the pointer.
                const QPointF delta = PanScrollDelta(previous, location);
                if (!delta.isNull())
                    scroll->scrollDocumentPointToTopLeft(scrollOffset() + delta);
            }
        }
        previous = location;
    }
    cursors.pop();
    return true;
}

void RegisterPanTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLPanTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLPanTool>(view, frame);
        });
}
