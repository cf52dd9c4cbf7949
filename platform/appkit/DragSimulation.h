#pragma once

#include <QPointF>
#include <Qt>

class QMimeData;
class QWidget;

// What a synthetic drag did on a widget.
struct DropSimulation {
    bool entered = false; // the widget accepted the drag on entry
    bool dropped = false; // it took the drop
    Qt::DropAction action = Qt::IgnoreAction; // the action it took
};

// Synthetic drag events, for tests: a real drag session cannot run offscreen. They reach the
// widget as Qt delivers drags (to the widget, or the first ancestor that accepts drops).
namespace DragSimulation {

// Enter, move and drop at one position. A widget that refuses the entry gets a leave instead.
DropSimulation simulateDrop(QWidget* target, const QMimeData* mimeData, QPointF position,
    Qt::DropActions possibleActions = Qt::CopyAction,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Enter and move only, then leave: what the widget would answer while the drag is over it.
DropSimulation simulateHover(QWidget* target, const QMimeData* mimeData, QPointF position,
    Qt::DropActions possibleActions = Qt::CopyAction,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace DragSimulation
