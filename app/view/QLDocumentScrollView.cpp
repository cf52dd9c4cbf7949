/*
 * Scrolls, centres and clips one document view, and arranges rulers and a header strip around it.
 * The clip origin, in the same coordinates as the document view's frame, is the central state:
 * scroll bar moves, resizes, frame changes and explicit scrolls end in setClipOrigin, which
 * constrains it, updates the bars, places the document widget and repaints. That widget covers
 * just the visible part of the document. On a resize tile has to run first, because the ruler
 * margins it sets change the viewport size used for constraining.
 */
#include "app/view/QLDocumentScrollView.h"

#include "app/view/QLDocumentView.h"
#include "app/view/QLRulerView.h"
#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The delayed call is scheduled and cancelled under this one name; the two uses have to agree or a
// pending call would survive the cancel.
const QString kSetFinalHeaderHeight = QStringLiteral("setFinalHeaderHeight");

// Rounds to int with limits at half the int range, so adding or subtracting two results cannot
// overflow. NaN becomes 0, because converting it to int is undefined.
int ClampToInt(double v)
{
    if (!(v == v))
        return 0;
    return int(std::clamp(std::round(v), double(std::numeric_limits<int>::min() / 2),
        double(std::numeric_limits<int>::max() / 2)));
}

// The position on one axis: centred when the document is narrower than the visible length,
// else kept inside it.
double Constrain(double minC, double lengthC, double minD, double lengthD)
{
    // The result goes negative to centre: a visible length of 800 over a document of 600 starting
    // at 0 gives -100, which leaves 100 free on each side.
    if (lengthC > lengthD)
        return minD - (lengthC - lengthD) / 2;
    if (lengthC < lengthD) {
        // With a document from 0 to 1000 and a visible length of 800, a proposed 300 would end at
        // 1100 and is pulled back to 200.
        if (minC + lengthC > minD + lengthD)
            return minD + lengthD - lengthC;
        if (minC < minD)
            return minD;
    }
    return minC;
}

// Snaps to whole device pixels: at a ratio of 2, 10.3 becomes 21 / 2 = 10.5.
double ToPixel(double v, double ratio)
{
    return std::round(v * ratio) / ratio;
}

} // namespace

// --- Header strip

QLScrollViewHeader::QLScrollViewHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("headerView"));
}

void QLScrollViewHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(
        rect(), AppKitServices::appearance().namedColor(QStringLiteral("rulerBackground"), this));
}

// --- Clip view

QLDocumentCenteringClipView::QLDocumentCenteringClipView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("clipView"));
    // Paired with the full fill in paintEvent: Qt skips clearing the widget, so each pixel has to
    // be written there.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF QLDocumentCenteringClipView::constrainBoundsRect(
    const QRectF& c, const QRectF& f, const QMarginsF& insets, double devicePixelRatio)
{
    // Insets widen the area that can be scrolled to, on each side of the document frame.
    const QRectF d(f.x() - insets.left(), f.y() - insets.top(),
        f.width() + insets.left() + insets.right(), f.height() + insets.top() + insets.bottom());
    const double x = Constrain(c.x(), c.width(), d.x(), d.width());
    const double y = Constrain(c.y(), c.height(), d.y(), d.height());
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double left = ToPixel(x, ratio);
    const double top = ToPixel(y, ratio);
    // Each edge is snapped by itself and the size taken from the difference, so all four edges lie
    // on device pixels even if the size changes by a fraction.
    const double right = ToPixel(x + c.width(), ratio);
    const double bottom = ToPixel(y + c.height(), ratio);
    return QRectF(left, top, right - left, bottom - top);
}

void QLDocumentCenteringClipView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Replaces the pixels outright; normal blending of a translucent colour would mix with
    // whatever was there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(),
        AppKitServices::appearance().namedColor(QStringLiteral("documentCanvasBackground"), this));
}

// --- Scroller

QLDocumentViewScroller::QLDocumentViewScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

// --- Scroll view

QLDocumentScrollView::QLDocumentScrollView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_clipView(new QLDocumentCenteringClipView(nullptr))
{
    setObjectName(QStringLiteral("scrollView"));
    setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the clip view here, which is why it is created without a
    // parent.
    setViewport(m_clipView);
    setHorizontalScrollBar(new QLDocumentViewScroller(Qt::Horizontal, this));
    setVerticalScrollBar(new QLDocumentViewScroller(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_customCornerView = new QWidget(this);
    m_customCornerView->setAutoFillBackground(true);
    setCornerWidget(m_customCornerView);
}

QLDocumentScrollView::~QLDocumentScrollView()
{
    // A delayed header call captures this object, so it has to be dropped before the object goes.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this);
    // Clears the back pointer so the document view does not call into a scroll view that is being
    // destroyed.
    if (m_documentView)
        m_documentView->setEnclosingScrollView(nullptr);
}

QLDocumentView* QLDocumentScrollView::documentView() const
{
    return m_documentView.data();
}

void QLDocumentScrollView::setDocumentView(QLDocumentView* view)
{
    if (m_documentView == view)
        return;
    if (m_documentView)
        m_documentView->setEnclosingScrollView(nullptr);
    m_documentView = view;
    if (view) {
        // Reparenting a widget hides it in Qt, hence the show below. The clip view becomes the
        // parent and so owns the document view.
        view->setParent(m_clipView);
        view->setEnclosingScrollView(this);
        view->show();
    }
    // Runs for null as well, so the scroll bars are brought up to date when the document is
    // removed.
    documentFrameDidChange();
}

// --- Rulers

void QLDocumentScrollView::setHasHorizontalRuler(bool has)
{
    if (has && !m_horizontalRuler) {
        m_horizontalRuler = new QLRulerView(this, RulerOrientation::Horizontal, this);
        m_horizontalRuler->setVisible(m_rulersVisible);
    } else if (!has && m_horizontalRuler) {
        delete m_horizontalRuler;
        m_horizontalRuler = nullptr;
    }
    // The margins depend on which rulers exist, so the layout is redone after a ruler is added or
    // deleted.
    tile();
}

void QLDocumentScrollView::setHasVerticalRuler(bool has)
{
    if (has && !m_verticalRuler) {
        m_verticalRuler = new QLRulerView(this, RulerOrientation::Vertical, this);
        m_verticalRuler->setVisible(m_rulersVisible);
    } else if (!has && m_verticalRuler) {
        delete m_verticalRuler;
        m_verticalRuler = nullptr;
    }
    tile();
}

void QLDocumentScrollView::setRulersVisible(bool visible)
{
    m_rulersVisible = visible;
    if (m_horizontalRuler)
        m_horizontalRuler->setVisible(visible);
    if (m_verticalRuler)
        m_verticalRuler->setVisible(visible);
    tile();
}

void QLDocumentScrollView::updateMargins()
{
    const int t = kRulerThickness;
    const int top = m_rulersVisible && m_horizontalRuler ? t : 0;
    const int left = m_rulersVisible && m_verticalRuler ? t : 0;
    // Setting margins lays the scroll area out again, and a resized viewport leads back through
    // resizeEvent to tile, so unchanged margins are left alone.
    if (viewportMargins() != QMargins(left, top, 0, 0))
        setViewportMargins(left, top, 0, 0);
}

// --- Header strip

void QLDocumentScrollView::tile()
{
    // Comes first because the viewport geometry read below depends on the margins.
    updateMargins();
    const int t = kRulerThickness;
    // The rulers run along the clip view, up to the vertical scroller.
    const QRect vp = viewport()->geometry();
    const int rulerWidth = vp.x() + vp.width();
    if (m_horizontalRuler)
        m_horizontalRuler->setGeometry(0, 0, rulerWidth, t);
    if (m_verticalRuler)
        m_verticalRuler->setGeometry(0, vp.y(), t, vp.height());
    // Without a header the layout is finished, and no position notification is posted.
    if (m_headerHeight == 0 || !m_headerView)
        return;
    double h = 0;
    if (m_headerVisible) {
        const int header = ClampToInt(m_headerHeight);
        if (m_horizontalRuler)
            m_horizontalRuler->setGeometry(0, header, rulerWidth, m_horizontalRuler->height());
        // QAbstractScrollArea keeps each bar inside a container widget, so the container is what
        // moves. A header of 40 turns a container at y 0 and 500 high into one at y 40 and 460
        // high; the height stops at 0.
        if (QWidget* bar = verticalScrollBar()->parentWidget(); bar && bar != this) {
            const QRect g = bar->geometry();
            bar->setGeometry(g.x(), g.y() + header, g.width(), std::max(g.height() - header, 0));
        }
        h = m_headerHeight;
    }
    // The strip also reaches behind the ruler: a header of 40 with a ruler 20 high gives 60, and
    // the hidden state gives 20.
    if (m_rulersVisible && m_horizontalRuler)
        h += m_horizontalRuler->height();
    m_headerView->setGeometry(0, 0, width(), ClampToInt(h));
    // The two overlap, so the strip has to stay below the ruler or it would cover it.
    if (m_horizontalRuler)
        m_headerView->stackUnder(m_horizontalRuler);
    AppKitServices::notificationCenter().post(QString::fromLatin1(kHeaderDidUpdatePosition), this);
}

// Records the state, lays out at once, and finishes after the duration: hiding deletes the strip,
// showing schedules its final height. With a header height of 0 only the flag changes.
void QLDocumentScrollView::setHeaderVisible(bool visible, double duration)
{
    m_headerVisible = visible;
    if (m_headerHeight == 0)
        return;
    DelayedCalls& delayed = AppKitServices::delayedCalls();
    if (!visible) {
        // A pending final-height call from an earlier show would otherwise enlarge the strip while
        // it is being hidden.
        delayed.cancelPreviousPerformRequests(this, kSetFinalHeaderHeight, nullptr);
    } else if (!m_headerView) {
        m_headerView = new QLScrollViewHeader(this);
        m_headerView->setGeometry(0, 0, width(), 0);
        if (m_horizontalRuler)
            m_headerView->stackUnder(m_horizontalRuler);
        m_headerView->show();
    }
    tile();
    const double d = AnimationTiming::duration(duration);
    const auto completed = [this, d] {
        DelayedCalls& calls = AppKitServices::delayedCalls();
        // The flag is read when the closure runs, not when it was made, so showing the header
        // again before a hide has finished keeps the strip.
        if (!m_headerVisible) {
            delete m_headerView.data();
        } else if (m_rulersVisible) {
            calls.perform(static_cast<QObject*>(this), kSetFinalHeaderHeight, nullptr, d,
                [this] { setFinalHeaderHeight(); });
        }
    };
    if (d <= 0)
        completed();
    else
        QTimer::singleShot(AnimationTiming::milliseconds(duration), this, completed);
}

// Cuts the strip back to the header alone, without the part tile placed behind the ruler. The
// strip may already be gone, hence the test.
void QLDocumentScrollView::setFinalHeaderHeight()
{
    if (m_headerView)
        m_headerView->setGeometry(0, 0, width(), ClampToInt(m_headerHeight));
}

// --- Scrolling

QRectF QLDocumentScrollView::documentFrameInClip() const
{
    if (!m_documentView)
        return QRectF();
    const HostRect f = m_documentView->GetFrame();
    return QRectF(f.x, f.y, f.width, f.height);
}

QRectF QLDocumentScrollView::visibleDocumentRect() const
{
    const QSizeF size = viewport()->size();
    if (!m_documentView)
        return QRectF(m_clipOrigin, size);
    const QRectF f = documentFrameInClip();
    const QPointF b = m_documentView->boundsOrigin();
    // Maps from clip to document coordinates: a clip origin of (50, 20), a frame at (0, 0) and a
    // bounds origin of (-10, 0) give a top left of (40, 20).
    return QRectF(m_clipOrigin - f.topLeft() + b, size);
}

QRectF QLDocumentScrollView::documentVisibleRect() const
{
    QRectF r = visibleDocumentRect();
    // The header covers the top of the viewport, so that part does not count as visible.
    if (m_headerVisible)
        r.adjust(0, m_headerHeight, 0, 0);
    return r;
}

QPointF QLDocumentScrollView::documentViewOrigin() const
{
    if (!m_documentView)
        return QPointF();
    // The widget starts where the visible part starts, so its position is added. For a document
    // centred at a clip origin of -100, the widget sits at 100 and the sum is back at the
    // document's own edge.
    return visibleDocumentRect().topLeft() + QPointF(m_documentView->pos());
}

void QLDocumentScrollView::scrollDocumentPointToTopLeft(QPointF point)
{
    if (!m_documentView)
        return;
    // The inverse of the mapping in visibleDocumentRect; the result is still subject to
    // constraining.
    setClipOrigin(point - m_documentView->boundsOrigin() + documentFrameInClip().topLeft());
}

void QLDocumentScrollView::documentFrameDidChange()
{
    // Proposes the current origin again so that it is constrained against the new frame, viewport
    // or insets.
    setClipOrigin(m_clipOrigin);
}

void QLDocumentScrollView::setClipOrigin(QPointF proposed)
{
    const QPointF before = m_clipOrigin;
    // Taken before the layout below, to tell a pure scroll from a widget that moved or changed
    // size.
    const QRect oldGeometry = m_documentView ? m_documentView->geometry() : QRect();
    if (m_documentView) {
        const QRectF c = QLDocumentCenteringClipView::constrainBoundsRect(
            QRectF(proposed, QSizeF(viewport()->size())), documentFrameInClip(),
            m_clipView->contentInsets(), devicePixelRatioF());
        m_clipOrigin = c.topLeft();
    } else {
        m_clipOrigin = proposed;
    }
    updateScrollBars();
    layoutDocumentView();
    if (m_documentView) {
        const QPointF delta = m_clipOrigin - before;
        // Pixels can be shifted only by whole amounts; a step of 0.5 would be cut to 0, so it
        // repaints the widget instead.
        const bool whole = delta.x() == std::round(delta.x()) && delta.y() == std::round(delta.y());
        if (m_documentView->geometry() != oldGeometry || !whole)
            m_documentView->update();
        else if (!delta.isNull())
            // Only the strip the scroll exposes is painted again.
            m_documentView->scroll(-int(delta.x()), -int(delta.y()));
    }
    if (m_horizontalRuler)
        m_horizontalRuler->update();
    if (m_verticalRuler)
        m_verticalRuler->update();
    // Silent when neither the origin nor the widget's geometry changed, so proposing the same
    // place twice does not notify twice.
    if (m_clipOrigin != before || (m_documentView && m_documentView->geometry() != oldGeometry))
        Q_EMIT visibleAreaDidChange(false);
}

void QLDocumentScrollView::layoutDocumentView()
{
    if (!m_documentView)
        return;
    const QRectF f = documentFrameInClip();
    // The document frame in viewport coordinates; its overlap with the viewport becomes the
    // widget, which keeps the widget small however large the document is.
    const QRectF canvas(f.topLeft() - m_clipOrigin, f.size());
    const QRectF shown = canvas.intersected(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
    if (shown.isEmpty()) {
        m_documentView->setGeometry(0, 0, 0, 0);
        return;
    }
    // Rounded outward so that partly covered pixels belong to the widget: 100.5 to 700.5 becomes
    // 100 to 701.
    const int left = int(std::floor(shown.left()));
    const int top = int(std::floor(shown.top()));
    const int right = int(std::ceil(shown.right()));
    const int bottom = int(std::ceil(shown.bottom()));
    m_documentView->setGeometry(left, top, right - left, bottom - top);
}

void QLDocumentScrollView::updateScrollBars()
{
    // Setting a range or value makes Qt call scrollContentsBy; the flag keeps that from feeding a
    // rounded position back into the clip origin.
    m_updatingScrollBars = true;
    const QRectF f = documentFrameInClip();
    const QMarginsF in = m_clipView->contentInsets();
    const QSizeF size = viewport()->size();
    const double dLeft = f.left() - in.left();
    const double dTop = f.top() - in.top();
    const double dWidth = f.width() + in.left() + in.right();
    const double dHeight = f.height() + in.top() + in.bottom();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A document of 1000 starting at 0 in a viewport of 800 gives the range 0 to 200. When it
    // fits, the range shrinks to the single current position, which hides a bar shown as needed.
    if (dWidth > size.width())
        h->setRange(ClampToInt(dLeft), ClampToInt(dLeft + dWidth - size.width()));
    else
        h->setRange(ClampToInt(m_clipOrigin.x()), ClampToInt(m_clipOrigin.x()));
    if (dHeight > size.height())
        v->setRange(ClampToInt(dTop), ClampToInt(dTop + dHeight - size.height()));
    else
        v->setRange(ClampToInt(m_clipOrigin.y()), ClampToInt(m_clipOrigin.y()));
    h->setPageStep(std::max(1, int(size.width())));
    v->setPageStep(std::max(1, int(size.height())));
    h->setSingleStep(10);
    v->setSingleStep(10);
    h->setValue(ClampToInt(m_clipOrigin.x()));
    v->setValue(ClampToInt(m_clipOrigin.y()));
    m_updatingScrollBars = false;
}

void QLDocumentScrollView::scrollContentsBy(int, int)
{
    if (m_updatingScrollBars)
        return;
    // The deltas are ignored because the bar values already are the clip origin. A user's scroll
    // therefore proposes whole-number positions.
    setClipOrigin(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void QLDocumentScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    tile();
    documentFrameDidChange();
    // Sent with true on each resize, even if the origin stayed put; setClipOrigin may have sent
    // its own signal with false just before.
    Q_EMIT visibleAreaDidChange(true);
}

// Filters events meant for the clip view: returning false lets the clip view handle the event
// itself.
bool QLDocumentScrollView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // The clip view paints itself.
        return false;
    case QEvent::Resize:
        // The scroll area's own resizes reach it only as the clip view's.
        return QAbstractScrollArea::viewportEvent(event);
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}
