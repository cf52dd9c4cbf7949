/*
 * Shows the delegate the input bound for this window's widgets, using an event filter on the whole
 * application. eventFilter() picks out the relevant events and hands each on through sendEvent(),
 * after which delivery continues as usual. changeEvent() turns a loss of activation into
 * resignKeyWindow(), which records the window in a variable shared by all document windows.
 */
#include "app/view/QLPDocumentWindow.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>

namespace {

// The guarded pointer becomes null when the window is destroyed, so lastActiveDocumentWindow()
// never returns a dangling one.
QPointer<QLPDocumentWindow> lastActive;

bool IsDispatchedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

QLPDocumentWindow::QLPDocumentWindow(QWidget* parent)
    : QMainWindow(parent)
{
    qApp->installEventFilter(this);
}

QLPDocumentWindow::~QLPDocumentWindow()
{
    qApp->removeEventFilter(this);
}

void QLPDocumentWindow::sendEvent(QEvent* event)
{
    if (m_delegate && event)
        m_delegate->windowWillSendEvent(this, event);
}

void QLPDocumentWindow::resignKeyWindow()
{
    lastActive = this;
}

QLPDocumentWindow* QLPDocumentWindow::lastActiveDocumentWindow()
{
    return lastActive.data();
}

void QLPDocumentWindow::setLastActiveDocumentWindow(QLPDocumentWindow* window)
{
    lastActive = window;
}

bool QLPDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt hands input to the widget itself; the window sees it once, through its own widget
    // hierarchy, before the widget does.
    if (IsDispatchedInput(event->type()) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto* input = static_cast<QInputEvent*>(event);
        // An event passed on to the parent widgets is the same event: shown once.
        const bool seen = event == m_lastEvent && input->timestamp() == m_lastTimestamp
            && event->type() == m_lastType;
        if (widget->window() == this && !seen) {
            // The stored pointer is only compared, never followed. A later event may reuse the
            // address, which is why timestamp and type are kept too.
            m_lastEvent = event;
            m_lastTimestamp = input->timestamp();
            m_lastType = event->type();
            sendEvent(event);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void QLPDocumentWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        // Only the change from active to inactive counts.
        if (m_wasActive && !active)
            resignKeyWindow();
        m_wasActive = active;
    }
    QMainWindow::changeEvent(event);
}
