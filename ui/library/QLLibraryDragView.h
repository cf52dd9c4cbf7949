#pragma once

#include "platform/appkit/DragDropTarget.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class DraggingInfo;

// What the drop view asks of the object it serves.
class QLLibraryDragViewDelegate {
public:
    virtual ~QLLibraryDragViewDelegate() = default;
    // None or copy.
    virtual unsigned dragViewDraggingEntered(DraggingInfo& info) = 0;
    virtual bool dragViewPerformDrag(DraggingInfo& info) = 0;
};

// The drop target over the library browser: it draws nothing of its own and hands entering
// and dropping to its delegate. It accepts only the types registered on it.
class QLLibraryDragView : public QWidget, public DraggingDestination {
    Q_OBJECT

public:
    explicit QLLibraryDragView(QWidget* parent = nullptr);
    ~QLLibraryDragView() override;

    QLLibraryDragViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLLibraryDragViewDelegate* delegate) { m_delegate = delegate; }

    bool isOpaque() const { return true; }
    bool acceptsFirstMouse() const { return true; }

    void registerForDraggedTypes(const QStringList& types);
    void unregisterDraggedTypes();
    QStringList registeredDraggedTypes() const;

    unsigned draggingEntered(DraggingInfo& info) override;
    bool performDragOperation(DraggingInfo& info) override;

private:
    QLLibraryDragViewDelegate* m_delegate = nullptr;
    std::unique_ptr<DragDropTarget> m_target;
};
