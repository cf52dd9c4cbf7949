/*
 * Sets up a frameless window and moves it with the left button, from press to release.
 */
#include "ui/controls/FlatWindow.h"

#include <QMouseEvent>

FlatWindow::FlatWindow(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The default QRect is not valid and leaves the geometry alone.
    if (contentRect.isValid())
        setGeometry(contentRect);
}

void FlatWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Keeping this offset constant holds the grabbed point under the pointer.
    m_grab = event->globalPosition().toPoint() - pos();
}

void FlatWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_grab);
}

void FlatWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
