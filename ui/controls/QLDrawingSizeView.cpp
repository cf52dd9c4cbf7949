/*
 * Connects a widget to a separate grid object, passing it paint requests and left-button drags.
 * The grid keeps the page counts and geometry.
 */
#include "ui/controls/QLDrawingSizeView.h"

#include "ui/controls/QLCDrawingSizeView.h"

#include <QMouseEvent>
#include <QPainter>

QLDrawingSizeView::QLDrawingSizeView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("drawingSizeView"));
    setMinimumSize(200, 160);
}

void QLDrawingSizeView::setCDrawingView(QLCDrawingSizeView* grid)
{
    m_grid = grid;
    if (m_grid)
        m_grid->setOwnerView(this);
    update();
}

void QLDrawingSizeView::paintEvent(QPaintEvent*)
{
    if (!m_grid)
        return;
    QPainter painter(this);
    m_grid->draw(painter, rect());
}

void QLDrawingSizeView::mousePressEvent(QMouseEvent* event)
{
    if (!m_grid || event->button() != Qt::LeftButton)
        return;
    // The cells are laid out for the present bounds before the press is tracked; the moves and
    // release that follow reuse that layout.
    m_grid->layout(rect());
    m_grid->mousePressed(event->position());
}

void QLDrawingSizeView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button, so the held buttons are tested instead.
    if (m_grid && (event->buttons() & Qt::LeftButton))
        m_grid->mouseMoved(event->position());
}

void QLDrawingSizeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grid && event->button() == Qt::LeftButton)
        m_grid->mouseReleased(event->position());
}
