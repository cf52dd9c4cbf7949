/*
 * Lets a label with a picture stand in for the cursor over the visible drawing. While active,
 * updateWithPoint moves the label and, on first showing, attaches it to the scroll view and sets
 * an empty cursor there; leaving the area, deactivating or changing the view undoes both.
 */
#include "app/tools/framework/QLImageCursor.h"

#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScrollView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"

#include <QPixmap>

QLImageCursor& QLImageCursor::shared()
{
    static QLImageCursor cursor;
    return cursor;
}

QLImageCursor::QLImageCursor()
{
    m_view = new QLabel();
    m_view->setObjectName(QStringLiteral("imageCursorView"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_view->setScaledContents(false);
    m_view->resize(17, 17);
}

void QLImageCursor::setScrollView(QLDocumentScrollView* scrollView)
{
    if (scrollView == m_scrollView.data())
        return;
    if (m_view && m_view->parentWidget()) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
    // The old view gets its cursor back before the pointer to it is replaced.
    if (m_visible && m_scrollView)
        AppKitServices::cursors().setViewCursor(m_scrollView, Cursor());
    m_visible = false;
    m_scrollView = scrollView;
}

void QLImageCursor::setImage(const QImage& image)
{
    m_image = image;
    if (!m_view)
        return;
    m_view->setPixmap(QPixmap::fromImage(image));
    // The size is in points: 34 pixels at ratio 2 give 17. A null image leaves the former size.
    if (!image.isNull())
        m_view->resize(image.deviceIndependentSize().toSize());
}

void QLImageCursor::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    hide();
}

void QLImageCursor::updateWithPoint(QPointF p)
{
    if (!m_active || !m_scrollView || !m_scrollView->documentView())
        return;
    if (!VisibleDocumentArea(m_scrollView).contains(p)) {
        hide();
        return;
    }
    const QPointF q = ConvertDocumentPointToWidget(m_scrollView->documentView(), m_scrollView, p);
    // Puts the image point under the pointer: at 100, 80 with image point 5, 6 the label goes to
    // 95, 74.
    if (m_view)
        m_view->move((q - m_imagePoint).toPoint());
    if (m_visible)
        return;
    m_visible = true;
    if (m_view && !m_view->parentWidget()) {
        m_view->setParent(m_scrollView);
        m_view->show();
        m_view->raise();
    }
    AppKitServices::cursors().setViewCursor(m_scrollView, QLCursors::empty());
}

void QLImageCursor::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (m_view) {
        m_view->hide();
        // Detached, the label outlives the scroll view and can be attached again by
        // updateWithPoint.
        m_view->setParent(nullptr);
    }
    if (m_scrollView)
        AppKitServices::cursors().setViewCursor(m_scrollView, Cursor());
}
