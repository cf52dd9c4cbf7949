/*
 * Keeps a transparent widget over the visible part of a scroll view's drawing and leaves its
 * painting to a delegate. The header's position notification and the viewport's resize and move
 * events both lead to one placement routine, which works out the rectangle afresh from the scroll
 * view. Nothing is painted until a delegate is set.
 */
#include "app/tools/framework/QLOverlayView.h"

#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScrollView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

QLOverlayViewRenderingDelegate::~QLOverlayViewRenderingDelegate() = default;

QLOverlayView::QLOverlayView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("overlayView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(frame);
}

QLOverlayView::~QLOverlayView()
{
    // The observer's callback captures this object, so it has to go before the object does.
    AppKitServices::notificationCenter().removeObserver(this);
}

void QLOverlayView::followVisibleArea(QLDocumentScrollView* scroll)
{
    // Following the same scroll view again would register the observer a second time.
    if (!scroll || m_scroll == scroll)
        return;
    m_scroll = scroll;
    scroll->viewport()->installEventFilter(this);
    // The header strip covers the top of the clip view without moving it.
    AppKitServices::notificationCenter().addObserver(this,
        QString::fromLatin1(QLDocumentScrollView::kHeaderDidUpdatePosition), scroll,
        [this](const PlatformNotification&) { placeOverVisibleArea(); });
    placeOverVisibleArea();
}

void QLOverlayView::placeOverVisibleArea()
{
    QLDocumentScrollView* scroll = m_scroll.data();
    if (!scroll || !scroll->documentView() || parentWidget() != scroll)
        return;
    // The conversion can give fractions, and the rectangle is rounded outwards: 0.4 to 99.6
    // becomes 0 to 100, so no edge stays uncovered.
    const QRect frame
        = ConvertDocumentRectToWidget(scroll->documentView(), scroll, scroll->documentVisibleRect())
              .toAlignedRect();
    if (frame == geometry())
        return;
    setGeometry(frame);
    update();
}

bool QLOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && watched == m_scroll->viewport()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeOverVisibleArea();
    // The event is only watched here, and the viewport still gets to handle it.
    return QWidget::eventFilter(watched, event);
}

void QLOverlayView::setNeedsDisplayInRect(const QRectF& rect)
{
    update(rect.toAlignedRect());
}

void QLOverlayView::paintEvent(QPaintEvent* event)
{
    if (!m_delegate)
        return;
    QPainter painter(this);
    WindowGraphicsContext context(painter, GSize {double(width()), double(height())});
    m_delegate->overlayViewDrawRect(this, QRectF(event->rect()), context);
}
