#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

class DraggingSource;
class Pasteboard;
class QDropEvent;

// What a drag may do or did, as a mask of these bits.
enum DragOperation : unsigned {
    DragOperationNone = 0,
    DragOperationCopy = 1,
    DragOperationLink = 2,
    DragOperationGeneric = 4,
    DragOperationPrivate = 8,
    DragOperationMove = 16,
    DragOperationDelete = 32,
    DragOperationEvery = 0xFFFFFFFFu,
};

namespace DragOperations {
Qt::DropActions toDropActions(unsigned mask);
unsigned fromDropActions(Qt::DropActions actions);
// The one Qt action for an operation mask answered by a destination, among the possible ones;
// Qt::IgnoreAction when none fits.
Qt::DropAction toDropAction(unsigned operation, Qt::DropActions possible);
unsigned fromDropAction(Qt::DropAction action);
} // namespace DragOperations

// What a drop destination learns of a drag that passes over it.
class DraggingInfo {
public:
    DraggingInfo(std::shared_ptr<Pasteboard> pasteboard, DraggingSource* source, QPointF location,
        unsigned sourceOperationMask, QWidget* destination = nullptr);

    // The info of a drag event on a widget; the pasteboard holds what the event carries.
    static DraggingInfo fromEvent(const QDropEvent& event, QWidget* destination);

    Pasteboard& draggingPasteboard() const { return *pasteboard_; }
    std::shared_ptr<Pasteboard> draggingPasteboardPointer() const { return pasteboard_; }
    // The source object when the drag started in this program; none otherwise.
    DraggingSource* draggingSource() const { return source_; }
    // The mouse position in the destination widget's coordinates.
    QPointF draggingLocation() const { return location_; }
    unsigned draggingSourceOperationMask() const { return sourceMask_; }
    QWidget* draggingDestination() const { return destination_; }

    // The operation the destination last answered while the drag is over it.
    unsigned currentOperation() const { return currentOperation_; }
    void setCurrentOperation(unsigned operation) { currentOperation_ = operation; }

    void setDraggingLocation(QPointF location) { location_ = location; }
    void setDraggingSourceOperationMask(unsigned mask) { sourceMask_ = mask; }

private:
    std::shared_ptr<Pasteboard> pasteboard_;
    DraggingSource* source_;
    QPointF location_;
    unsigned sourceMask_;
    QPointer<QWidget> destination_;
    unsigned currentOperation_ = DragOperationNone;
};
