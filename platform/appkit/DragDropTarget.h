#pragma once

#include "platform/appkit/DraggingInfo.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QDropEvent;
class QWidget;

// The receiving side of drag and drop, as a view implements it.
class DraggingDestination {
public:
    virtual ~DraggingDestination();
    virtual unsigned draggingEntered(DraggingInfo& info);
    // By default the operation given on entry holds while the drag moves.
    virtual unsigned draggingUpdated(DraggingInfo& info);
    virtual void draggingExited(DraggingInfo* info);
    virtual bool prepareForDragOperation(DraggingInfo& info);
    virtual bool performDragOperation(DraggingInfo& info);
    virtual void concludeDragOperation(DraggingInfo& info);
};

// Makes a widget a drop destination: drags that carry one of the registered types reach the
// destination's methods; others are refused without asking it.
class DragDropTarget : public QObject {
    Q_OBJECT

public:
    DragDropTarget(QWidget* widget, DraggingDestination* destination);
    ~DragDropTarget() override;

    void registerForDraggedTypes(const QStringList& types);
    void unregisterDraggedTypes();
    QStringList registeredDraggedTypes() const { return types_; }

    QWidget* widget() const { return widget_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DraggingInfo& infoFor(const QDropEvent& event);
    bool carriesRegisteredType(DraggingInfo& info) const;

    QPointer<QWidget> widget_;
    DraggingDestination* destination_;
    QStringList types_;
    std::optional<DraggingInfo> info_; // for the drag now over the widget
    const void* infoMimeData_ = nullptr;
};
