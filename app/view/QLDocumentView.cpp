/*
 * Paints the visible part of a document from two cached images and converts between canvas
 * coordinates and widget pixels. Changes to the drawing add to a stale region, changes to the
 * selection's marks alone add to a separate one, and both then ask Qt for a repaint. The next
 * paint event brings the images up to date where needed and copies the result to the widget.
 * Changes of frame, bounds origin and scroll position are passed to the enclosing scroll view if
 * there is one; without it the view uses a scroll position of its own.
 */
#include "app/view/QLDocumentView.h"

#include "app/view/QLCDocumentView.h"
#include "app/view/QLDocumentScrollView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/ToolEvent.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

int32_t ToInt32(double v)
{
    // Only NaN differs from itself. The clamp below would let it through, and converting it to an
    // integer is undefined.
    if (!(v == v))
        return 0;
    // Values out of range stop at the limits, so 3e9 becomes 2147483647. Fractions are cut toward
    // zero.
    return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
        double(std::numeric_limits<int32_t>::max())));
}

} // namespace

QLDocumentView::QLDocumentView(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not erase the widget before a paint; paintEvent replaces the old pixels with the
    // backdrop's.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QLDocumentView::~QLDocumentView()
{
    // The engine view is shared and can outlive this widget, so its pointer back here is cleared.
    if (m_cDocumentView)
        m_cDocumentView->setOwnerView(nullptr);
}

void QLDocumentView::setCDocumentView(std::shared_ptr<QLCDocumentView> view)
{
    if (m_cDocumentView == view)
        return;
    if (m_cDocumentView)
        m_cDocumentView->setOwnerView(nullptr);
    m_cDocumentView = std::move(view);
    if (m_cDocumentView)
        m_cDocumentView->setOwnerView(this);
    // The cached images show the previous document, so none of their pixels can be reused.
    markStale(rect());
    update();
}

CRect QLDocumentView::GetBounds() const
{
    // CRect takes top, left, bottom, right. An origin of x 10, y 20 with a frame 300 wide and 200
    // high gives 20, 10, 220, 310.
    return CRect(ToInt32(m_boundsOrigin.y()), ToInt32(m_boundsOrigin.x()),
        ToInt32(m_boundsOrigin.y() + m_frame.height), ToInt32(m_boundsOrigin.x() + m_frame.width));
}

void QLDocumentView::SetNeedsDisplay()
{
    markStale(rect());
    update();
}

QRect QLDocumentView::widgetRect(const CRect& r) const
{
    const QPointF o = viewOrigin();
    // Clipped to the widget in doubles first, so that no coordinate overflows.
    const double left = std::max(double(r.left) - o.x(), 0.0);
    const double top = std::max(double(r.top) - o.y(), 0.0);
    const double right = std::min(double(r.right) - o.x(), double(width()));
    const double bottom = std::min(double(r.bottom) - o.y(), double(height()));
    // Also taken when r lies wholly outside the widget, as the clipping above then makes the edges
    // cross.
    if (right <= left || bottom <= top)
        return QRect();
    // Rounded outwards so that partly covered pixels are included: with the view origin at x 0.5,
    // a rectangle from 10 to 20 spans 9.5 to 19.5 and gives x 9, width 11.
    const int x = int(std::floor(left));
    const int y = int(std::floor(top));
    return QRect(x, y, int(std::ceil(right)) - x, int(std::ceil(bottom)) - y);
}

void QLDocumentView::SetNeedsDisplayInRect(const CRect& r)
{
    const QRect dirty = widgetRect(r);
    if (dirty.isEmpty())
        return;
    markStale(dirty);
    update(dirty);
}

void QLDocumentView::SetSelectionNeedsDisplayInRect(const CRect& r)
{
    const QRect dirty = widgetRect(r);
    if (dirty.isEmpty())
        return;
    // Not marked stale: the picture under the marks still holds, so paintEvent can put new marks
    // over it without drawing the document again.
    m_marksOnly += dirty;
    update(dirty);
}

void QLDocumentView::SetSelectionNeedsDisplay()
{
    // Assigned rather than added, since the whole widget contains whatever was collected before.
    m_marksOnly = QRegion(rect());
    update();
}

void QLDocumentView::SetFrame(const HostRect& frame)
{
    m_frame = frame;
    markStale(rect());
    if (m_scrollView)
        m_scrollView->documentFrameDidChange();
    update();
}

void QLDocumentView::SetBoundsOrigin(double x, double y)
{
    m_boundsOrigin = QPointF(x, y);
    markStale(rect());
    if (m_scrollView)
        m_scrollView->documentFrameDidChange();
    update();
}

void QLDocumentView::ScrollPoint(double x, double y)
{
    if (m_scrollView) {
        m_scrollView->scrollDocumentPointToTopLeft(QPointF(x, y));
        return;
    }
    // viewOrigin() reads this only when there is no scroll view.
    m_ownScroll = QPointF(x, y);
    markStale(rect());
    update();
}

CRect QLDocumentView::GetVisibleRect() const
{
    if (!m_scrollView)
        return CRect();
    const QRectF v = m_scrollView->visibleDocumentRect();
    // Rounded to the nearest unit, not outwards: an edge at 10.4 becomes 10 and one at 10.5
    // becomes 11.
    return CRect(ToInt32(std::round(v.top())), ToInt32(std::round(v.left())),
        ToInt32(std::round(v.bottom())), ToInt32(std::round(v.right())));
}

HostRect QLDocumentView::GetWindowFrame() const
{
    // The content's rectangle, without the window manager's frame: what the window is placed
    // by when the drawing opens again.
    const QWidget* w = window();
    const QRect g = w->geometry();
    const double screenHeight = AppKitServices::screens().mainScreenSize().height();
    // Qt measures y down from the top; the result measures the bottom edge up from the bottom of
    // the main screen. On a screen 1080 high, a window at y 100 and 600 high gets 380.
    return HostRect {double(g.x()), screenHeight - double(g.y() + g.height()), double(g.width()),
        double(g.height())};
}

QPointF QLDocumentView::viewOrigin() const
{
    if (m_scrollView)
        return m_scrollView->documentViewOrigin();
    return m_ownScroll;
}

QPointF QLDocumentView::convertPointFromEvent(const ToolEvent& event) const
{
    return convertFromWidget(event.locationInView(this));
}

QLDocumentScrollView* QLDocumentView::enclosingScrollView() const
{
    return m_scrollView.data();
}

void QLDocumentView::setEnclosingScrollView(QLDocumentScrollView* scrollView)
{
    m_scrollView = scrollView;
}

void QLDocumentView::setKeepsBackdrop(bool keeps)
{
    m_keepsBackdrop = keeps;
}

void QLDocumentView::markStale(const QRect& rect)
{
    // Adds up over calls until paintEvent has drawn the parts anew.
    m_backdropStale += rect;
}

void QLDocumentView::paintEvent(QPaintEvent* event)
{
    if (!m_cDocumentView)
        return;
    const qreal ratio = devicePixelRatioF();
    // The images are held in device pixels: a widget of 101 by 50 at ratio 1.5 needs 152 by 75.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QPointF origin = viewOrigin();
    if (m_backdrop.size() != pixels || m_backdrop.devicePixelRatio() != ratio) {
        for (QImage* image : {&m_backdrop, &m_underMarks}) {
            *image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image->setDevicePixelRatio(ratio);
            image->fill(palette().color(QPalette::Window));
        }
        m_backdropOrigin = origin;
        m_backdropStale = QRegion(rect());
    } else if (m_backdropOrigin != origin) {
        // Scrolled: the picture is drawn anew (the grid is not drawn the same from every
        // origin, so its pixels are not moved along).
        m_backdropOrigin = origin;
        m_backdropStale = QRegion(rect());
    }
    // Every part asked for is drawn anew but those where only the selection's marks changed,
    // which get their marks anew; under a tool's feedback only the parts the picture does not
    // yet show as the drawing is now.
    const QRegion& region = event->region();
    // Stale parts outside this event's region stay recorded for a later paint.
    const QRegion stale = m_backdropStale & region;
    // Stale parts are added after the subtraction, so a place where both the drawing and the marks
    // changed is still drawn in full.
    const QRegion fresh = m_keepsBackdrop ? stale : (region - m_marksOnly) + stale;
    const QRegion marked = m_keepsBackdrop ? stale + (m_marksOnly & region) : region;
    // Must follow the two lines above, which still need the marks recorded for this region.
    m_marksOnly -= region;
    // The picture without marks comes first, because the next step copies from it.
    if (!fresh.isEmpty()) {
        QPainter into(&m_underMarks);
        for (const QRect& part : paintParts(fresh))
            render(into, part, false);
        m_backdropStale -= fresh;
    }
    if (!marked.isEmpty()) {
        QPainter into(&m_backdrop);
        for (const QRect& part : paintParts(marked)) {
            // Source mode overwrites the old marks with the clean picture; the new ones are then
            // blended over it.
            into.setCompositionMode(QPainter::CompositionMode_Source);
            // The target is in widget units and the source in image pixels, so at ratio 2 a part
            // at x 10 is read from x 20.
            into.drawImage(QRectF(part), m_underMarks,
                QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
            into.setCompositionMode(QPainter::CompositionMode_SourceOver);
            render(into, part, true);
        }
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : region)
        painter.drawImage(QRectF(part), m_backdrop,
            QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
}

std::vector<QRect> QLDocumentView::paintParts(const QRegion& region)
{
    // A few scattered rectangles are drawn each on its own rather than everything between.
    std::vector<QRect> parts(region.begin(), region.end());
    int64_t partArea = 0;
    for (const QRect& r : parts)
        partArea += int64_t(r.width()) * r.height();
    const QRect whole = region.boundingRect();
    // Two 10 by 10 parts in opposite corners of a 100 by 100 box cover 200 of 10000 and stay
    // separate. More than eight parts, or parts filling over half the box, become one rectangle.
    if (parts.empty() || parts.size() > 8 || 2 * partArea > int64_t(whole.width()) * whole.height())
        parts.assign(1, whole);
    return parts;
}

// Needs an engine view; paintEvent returns early without one.
void QLDocumentView::render(QPainter& painter, const QRect& part, bool marks)
{
    const QPointF o = viewOrigin();
    WindowGraphicsContext context(painter, GSize {double(width()), double(height())});
    context.TranslateCTM(-o.x(), -o.y());
    const QRectF dirty = QRectF(part).translated(o);
    // Set after the translation, so the clip is given in view coordinates, as is the rectangle
    // handed to the engine view.
    context.ClipToRect(GRect {dirty.x(), dirty.y(), dirty.width(), dirty.height()});
    if (marks)
        m_cDocumentView->drawSelection(dirty, context);
    else
        m_cDocumentView->drawUnderSelection(dirty, context);
}
