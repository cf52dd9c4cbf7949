/*
 * Routes the Qt drag events of one widget to a DraggingDestination through an event filter. An
 * enter or move asks the destination for an operation and stores the answer in a DraggingInfo,
 * which lives from the enter until the leave or drop. A drop does not ask again: it takes the
 * stored answer, and then prepare, perform and conclude run in that order, a refusal ending the
 * sequence.
 */
#include "platform/appkit/DragDropTarget.h"

#include "platform/appkit/Pasteboard.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QWidget>

DraggingDestination::~DraggingDestination() = default;

unsigned DraggingDestination::draggingEntered(DraggingInfo&)
{
    return DragOperationNone;
}

unsigned DraggingDestination::draggingUpdated(DraggingInfo& info)
{
    // eventFilter() stores the new answer only after this returns, so this is still the answer to
    // the previous event.
    return info.currentOperation();
}

void DraggingDestination::draggingExited(DraggingInfo*) { }

bool DraggingDestination::prepareForDragOperation(DraggingInfo&)
{
    return true;
}

bool DraggingDestination::performDragOperation(DraggingInfo&)
{
    return false;
}

void DraggingDestination::concludeDragOperation(DraggingInfo&) { }

DragDropTarget::DragDropTarget(QWidget* widget, DraggingDestination* destination)
    : QObject(widget)
    , widget_(widget)
    , destination_(destination)
{
    if (widget)
        widget->installEventFilter(this);
}

DragDropTarget::~DragDropTarget()
{
    // The widget is also the QObject parent. When its destruction deletes this object, the
    // QPointer is already null and there is no filter left to remove.
    if (widget_)
        widget_->removeEventFilter(this);
}

void DragDropTarget::registerForDraggedTypes(const QStringList& types)
{
    for (const QString& type : types) {
        if (!types_.contains(type))
            types_.append(type);
    }
    // Qt sends drag events only to widgets that accept drops, so the flag follows whether any type
    // is registered.
    if (widget_)
        widget_->setAcceptDrops(!types_.isEmpty());
}

void DragDropTarget::unregisterDraggedTypes()
{
    types_.clear();
    if (widget_)
        widget_->setAcceptDrops(false);
}

DraggingInfo& DragDropTarget::infoFor(const QDropEvent& event)
{
    // The stored mime data pointer is only compared, never read through. The same pointer means
    // the same drag: the info then keeps its current operation, and just the position and the
    // allowed actions are refreshed. A new info starts with DragOperationNone.
    if (!info_ || infoMimeData_ != event.mimeData()) {
        info_.emplace(DraggingInfo::fromEvent(event, widget_));
        infoMimeData_ = event.mimeData();
    } else {
        info_->setDraggingLocation(event.position());
        info_->setDraggingSourceOperationMask(
            DragOperations::fromDropActions(event.possibleActions()));
    }
    return *info_;
}

bool DragDropTarget::carriesRegisteredType(DraggingInfo& info) const
{
    return !info.draggingPasteboard().availableTypeFromArray(types_).isEmpty();
}

bool DragDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_ || !destination_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        const bool entering = event->type() == QEvent::DragEnter;
        // A new drag can have its mime data at the address of an earlier one, which the pointer
        // comparison in infoFor() cannot tell apart.
        if (entering)
            info_.reset();
        DraggingInfo& info = infoFor(*move);
        unsigned operation = DragOperationNone;
        if (carriesRegisteredType(info))
            operation = entering ? destination_->draggingEntered(info)
                                 : destination_->draggingUpdated(info);
        // Stored also when no registered type is carried: DragOperationNone then makes a following
        // drop resolve to Qt::IgnoreAction.
        info.setCurrentOperation(operation);
        const Qt::DropAction action
            = DragOperations::toDropAction(operation, move->possibleActions());
        if (action == Qt::IgnoreAction) {
            move->ignore();
        } else {
            move->setDropAction(action);
            move->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        if (info_)
            destination_->draggingExited(&*info_);
        info_.reset();
        infoMimeData_ = nullptr;
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        DraggingInfo& info = infoFor(*drop);
        // A drop with no enter before it gets a fresh info, whose operation is DragOperationNone,
        // and is refused without a call to the destination.
        const Qt::DropAction action
            = DragOperations::toDropAction(info.currentOperation(), drop->possibleActions());
        bool taken = false;
        if (action != Qt::IgnoreAction && carriesRegisteredType(info)
            && destination_->prepareForDragOperation(info))
            taken = destination_->performDragOperation(info);
        if (taken) {
            drop->setDropAction(action);
            drop->accept();
            destination_->concludeDragOperation(info);
        } else {
            drop->ignore();
        }
        // Cleared only now, because the destination's methods above work on a reference into
        // info_.
        info_.reset();
        infoMimeData_ = nullptr;
        return true;
    }
    default:
        return false;
    }
}
