/*
 * Passes drag events that the drop target reports on to a delegate, and type registration on to
 * the target.
 */
#include "ui/library/QLLibraryDragView.h"

#include "platform/appkit/DraggingInfo.h"

QLLibraryDragView::QLLibraryDragView(QWidget* parent)
    : QWidget(parent)
    , m_target(std::make_unique<DragDropTarget>(this, this))
{
    setObjectName(QStringLiteral("dragView"));
}

QLLibraryDragView::~QLLibraryDragView() = default;

void QLLibraryDragView::registerForDraggedTypes(const QStringList& types)
{
    m_target->registerForDraggedTypes(types);
}

void QLLibraryDragView::unregisterDraggedTypes()
{
    m_target->unregisterDraggedTypes();
}

QStringList QLLibraryDragView::registeredDraggedTypes() const
{
    return m_target->registeredDraggedTypes();
}

// Without a delegate the drag is refused.
unsigned QLLibraryDragView::draggingEntered(DraggingInfo& info)
{
    return m_delegate ? m_delegate->dragViewDraggingEntered(info) : DragOperationNone;
}

// The delegate's answer is returned as it is; with none set, the drop fails. The delegate is a
// plain pointer, so whoever sets it must clear it or outlive this view.
bool QLLibraryDragView::performDragOperation(DraggingInfo& info)
{
    return m_delegate && m_delegate->dragViewPerformDrag(info);
}
