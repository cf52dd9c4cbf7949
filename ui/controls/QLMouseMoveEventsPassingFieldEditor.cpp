/*
 * Handles each mouse move as a text editor would, then sends a copy to the delegate.
 */
#include "ui/controls/QLMouseMoveEventsPassingFieldEditor.h"

#include <QCoreApplication>
#include <QMouseEvent>

QLMouseMoveEventsPassingFieldEditor::QLMouseMoveEventsPassingFieldEditor(QWidget* parent)
    : QTextEdit(parent)
{
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void QLMouseMoveEventsPassingFieldEditor::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    QWidget* delegate = m_mouseEventsDelegate;
    // The delegate may be gone, and sending to this editor itself would recurse without end.
    if (!delegate || delegate == this)
        return;
    // The same movement, in the delegate's coordinates.
    const QPointF global = event->globalPosition();
    QMouseEvent passed(QEvent::MouseMove, delegate->mapFromGlobal(global), global,
        event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(delegate, &passed);
}
