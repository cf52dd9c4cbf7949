#include "app/tools/framework/QLOverlayView.h"

#include "platform/graphics/WindowGraphicsContext.h"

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
