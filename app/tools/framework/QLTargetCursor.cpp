/*
 * Swaps the system cursor for a drawn target while the mouse is over the visible drawing.
 * activate() merely permits this; updateWithPoint() shows and moves the target, or hides it when
 * the point leaves the visible rectangle. m_visible pairs one hide of the system cursor with one
 * unhide, so both go through updateWithPoint() and hide().
 */
#include "app/tools/framework/QLTargetCursor.h"

#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScrollView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"

#include <QPainter>

QLTargetCursorView::QLTargetCursorView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(51, 51);
}

void QLTargetCursorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode overwrites the pixels with transparency; blending a transparent fill over them
    // would change nothing.
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPointF c = QRectF(rect()).center();
    painter.setPen(QPen(Qt::lightGray, 1));
    painter.drawEllipse(c, 20, 20);
    painter.setPen(QPen(Qt::black, 1));
    // The ticks straddle the circle of radius 20, reaching from 14.5 to 25.5 from the centre.
    for (const QPointF d : {QPointF(20, 0), QPointF(-20, 0)})
        painter.drawLine(QLineF(c + d - QPointF(5.5, 0), c + d + QPointF(5.5, 0)));
    for (const QPointF d : {QPointF(0, 20), QPointF(0, -20)})
        painter.drawLine(QLineF(c + d - QPointF(0, 5.5), c + d + QPointF(0, 5.5)));
    painter.drawLine(QLineF(c - QPointF(4.5, 0), c + QPointF(4.5, 0)));
    painter.drawLine(QLineF(c - QPointF(0, 4.5), c + QPointF(0, 4.5)));
}

QLTargetCursor::QLTargetCursor(QLDocumentScrollView* scrollView)
    : m_view(new QLTargetCursorView())
    , m_scrollView(scrollView)
{
}

QLTargetCursor::~QLTargetCursor()
{
    // Runs before the delete so that hide() can still detach the view and bring the system cursor
    // back.
    deactivate();
    delete m_view.data();
}

void QLTargetCursor::setScrollView(QLDocumentScrollView* scrollView)
{
    if (scrollView == m_scrollView.data())
        return;
    // Detaches the target from the old scroll view; the next update then finds it without a parent
    // and attaches it to the new one.
    hide();
    m_scrollView = scrollView;
}

void QLTargetCursor::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    hide();
}

void QLTargetCursor::updateWithPoint(QPointF p)
{
    if (!m_active || !m_scrollView || !m_scrollView->documentView())
        return;
    if (!m_scrollView->documentVisibleRect().contains(p)) {
        hide();
        return;
    }
    // A shown target is a child of the scroll view and is destroyed along with it, which leaves
    // this pointer null.
    if (!m_view)
        m_view = new QLTargetCursorView();
    const QPointF q = ConvertDocumentPointToWidget(m_scrollView->documentView(), m_scrollView, p);
    // Puts the middle of the 51 x 51 view on the point: (100, 80) gives a top left corner of (75,
    // 55).
    m_view->move((q - QPointF(25, 25)).toPoint());
    if (m_visible)
        return;
    m_visible = true;
    if (!m_view->parentWidget()) {
        m_view->setParent(m_scrollView);
        m_view->show();
        m_view->raise();
    }
    AppKitServices::cursors().hide();
}

void QLTargetCursor::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (m_view) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
    AppKitServices::cursors().unhide();
}
