/*
 * Translates between operation masks and Qt drop actions, and builds a DraggingInfo from a Qt
 * event. Qt has fewer actions than there are operation bits, so several bits share the move action
 * and a round trip can change a mask.
 */
#include "platform/appkit/DraggingInfo.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardMimeData.h"

#include <QDropEvent>

namespace DragOperations {

Qt::DropActions toDropActions(unsigned mask)
{
    Qt::DropActions actions;
    if (mask & DragOperationCopy)
        actions |= Qt::CopyAction;
    // These bits have no Qt action of their own and travel as a move. A mask of 32 becomes
    // Qt::MoveAction, which fromDropActions() turns into 16 + 4 = 20.
    if (mask
        & (DragOperationMove | DragOperationGeneric | DragOperationPrivate | DragOperationDelete))
        actions |= Qt::MoveAction;
    if (mask & DragOperationLink)
        actions |= Qt::LinkAction;
    return actions;
}

unsigned fromDropActions(Qt::DropActions actions)
{
    unsigned mask = DragOperationNone;
    if (actions & Qt::CopyAction)
        mask |= DragOperationCopy;
    // The generic bit is offered along with the move, so a destination that looks for either one
    // finds it.
    if (actions & Qt::MoveAction)
        mask |= DragOperationMove | DragOperationGeneric;
    if (actions & Qt::LinkAction)
        mask |= DragOperationLink;
    return mask;
}

Qt::DropAction toDropAction(unsigned operation, Qt::DropActions possible)
{
    // The order of the tests is the preference: copy, then move, then link. An operation of 17
    // (copy and move) gives a copy when both are possible, and a move when only that is.
    if ((operation & DragOperationCopy) && (possible & Qt::CopyAction))
        return Qt::CopyAction;
    if ((operation & (DragOperationMove | DragOperationGeneric | DragOperationPrivate))
        && (possible & Qt::MoveAction))
        return Qt::MoveAction;
    if ((operation & DragOperationLink) && (possible & Qt::LinkAction))
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

unsigned fromDropAction(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return DragOperationCopy;
    case Qt::MoveAction:
        return DragOperationMove;
    case Qt::LinkAction:
        return DragOperationLink;
    default:
        return DragOperationNone;
    }
}

} // namespace DragOperations

DraggingInfo::DraggingInfo(std::shared_ptr<Pasteboard> pasteboard, DraggingSource* source,
    QPointF location, unsigned sourceOperationMask, QWidget* destination)
    : pasteboard_(std::move(pasteboard))
    , source_(source)
    , location_(location)
    , sourceMask_(sourceOperationMask)
    , destination_(destination)
{
}

DraggingInfo DraggingInfo::fromEvent(const QDropEvent& event, QWidget* destination)
{
    const QMimeData* mimeData = event.mimeData();
    // The cast succeeds only for mime data of this program's own class, so a drag from elsewhere
    // has no source.
    auto* ours = qobject_cast<const PasteboardMimeData*>(mimeData);
    return DraggingInfo(Pasteboard::withMimeData(mimeData), ours ? ours->draggingSource() : nullptr,
        event.position(), DragOperations::fromDropActions(event.possibleActions()), destination);
}
