/*
 * Plays a drag on a widget by sending enter, move, and then drop or leave events, each starting
 * from the answer to the one before. A refused enter or move ends the sequence with a leave.
 * Hovering differs from dropping only in that it leaves after an accepted move.
 */
#include "platform/appkit/DragSimulation.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace {

DropSimulation run(QWidget* target, const QMimeData* mimeData, QPointF position,
    Qt::DropActions possible, Qt::KeyboardModifiers modifiers, bool drop)
{
    DropSimulation result;
    if (!target || !mimeData)
        return result;
    const QPoint point = position.toPoint();
    QDragEnterEvent enter(point, possible, mimeData, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return result;
    }
    result.entered = true;
    QDragMoveEvent move(point, possible, mimeData, Qt::LeftButton, modifiers);
    // Preset with the answer to the enter, so a widget that ignores the details of moves keeps the
    // action it chose on entry.
    move.setDropAction(enter.dropAction());
    move.accept();
    QApplication::sendEvent(target, &move);
    if (!drop || !move.isAccepted()) {
        // A refused move leaves the action at Qt::IgnoreAction, though entered stays true.
        if (move.isAccepted())
            result.action = move.dropAction();
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return result;
    }
    QDropEvent dropEvent(QPointF(point), possible, mimeData, Qt::NoButton, modifiers);
    dropEvent.setDropAction(move.dropAction());
    QApplication::sendEvent(target, &dropEvent);
    // Acceptance alone is not enough: a widget may accept the event and still set
    // Qt::IgnoreAction, which counts as no drop.
    result.dropped = dropEvent.isAccepted() && dropEvent.dropAction() != Qt::IgnoreAction;
    result.action = result.dropped ? dropEvent.dropAction() : Qt::IgnoreAction;
    return result;
}

} // namespace

namespace DragSimulation {

DropSimulation simulateDrop(QWidget* target, const QMimeData* mimeData, QPointF position,
    Qt::DropActions possibleActions, Qt::KeyboardModifiers modifiers)
{
    return run(target, mimeData, position, possibleActions, modifiers, true);
}

DropSimulation simulateHover(QWidget* target, const QMimeData* mimeData, QPointF position,
    Qt::DropActions possibleActions, Qt::KeyboardModifiers modifiers)
{
    return run(target, mimeData, position, possibleActions, modifiers, false);
}

} // namespace DragSimulation
