/*
 * Draws a crosshair from two thin child widgets laid over the document's scroll view. A mouse
 * point goes to updateWithPoint, which turns it from document into widget coordinates, places both
 * lines and then shows them, or hides them once the point leaves the visible drawing. A scroll
 * view must be set and the crosshair activated before a point has any effect. The lines have no
 * parent while hidden, and the scroll view's cursor changes along with their visibility.
 */
#include "app/tools/framework/QLCrossHair.h"

#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLDocumentView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/EventSource.h"

#include <QPainter>

QLCrossHairLine::QLCrossHairLine(Orientation orientation, bool dashed, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_dashed(dashed)
{
    // Without this the lines, which lie right under the pointer, would take the mouse events meant
    // for the drawing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QLCrossHairLine::setCrossPositionValue(double value)
{
    if (value == m_crossPosition)
        return;
    m_crossPosition = value;
    update();
}

void QLCrossHairLine::setIsDashedValue(bool dashed)
{
    if (dashed == m_dashed)
        return;
    m_dashed = dashed;
    update();
}

// The small cross is plain black. The big cross has a white ground so that its dashes show on dark
// drawings too.
void QLCrossHairLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!m_dashed) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    // The half moves to the middle of the pixel. At position 20, c is 20.5: the solid piece runs
    // from 18 to 23, and the dashed arms start at 12 and 29, leaving white gaps beside the centre.
    const double c = m_crossPosition + 0.5;
    const bool vertical = m_orientation == Orientation::verticalLine;
    const double end = vertical ? height() : width();
    auto line = [&](double a, double b) {
        return vertical ? QLineF(0.5, a, 0.5, b) : QLineF(a, 0.5, b, 0.5);
    };
    QPen solid(Qt::black, 1);
    painter.setPen(solid);
    painter.drawLine(line(c - 2.5, c + 2.5));
    QPen dashed(Qt::black, 1);
    // Dash lengths count in pen widths, here one pixel. Both arms are drawn outward from the
    // cross, so the pattern mirrors around it and moves with it.
    dashed.setDashPattern({3, 2, 1, 2});
    painter.setPen(dashed);
    painter.drawLine(line(c - 8.5, 0));
    painter.drawLine(line(c + 8.5, end));
}

QLCrossHair& QLCrossHair::sharedCrossHair()
{
    static QLCrossHair crossHair;
    return crossHair;
}

Cursor QLCrossHair::pointingCursor()
{
    return QLCursors::point();
}

// The guarded pointers turn null on deletion, which is what lets makeCrossHairLines build a new
// pair afterwards.
void QLCrossHair::removeLines()
{
    delete m_horizontal.data();
    delete m_vertical.data();
}

void QLCrossHair::setScrollView(QLDocumentScrollView* scrollView)
{
    if (scrollView == m_scrollView.data())
        return;
    // Old lines may still be children of the former view, so they go before the new view is
    // stored. Clearing the visible flag lets the next update parent the new pair.
    removeLines();
    m_visible = false;
    m_scrollView = scrollView;
    makeCrossHairLines();
}

// Does nothing without a scroll view or while a pair exists, so repeated calls are harmless. The
// new lines stay parentless until showCrossHairLines.
void QLCrossHair::makeCrossHairLines()
{
    if (!m_scrollView || m_horizontal)
        return;
    m_horizontal = new QLCrossHairLine(QLCrossHairLine::Orientation::horizontalLine, m_bigCross);
    m_vertical = new QLCrossHairLine(QLCrossHairLine::Orientation::verticalLine, m_bigCross);
}

void QLCrossHair::setCrossCursor(bool big)
{
    if (big == m_bigCross)
        return;
    m_bigCross = big;
    makeCrossHairLines();
    if (m_horizontal)
        m_horizontal->setIsDashedValue(big);
    if (m_vertical)
        m_vertical->setIsDashedValue(big);
    // Redraws at once at the present mouse place, as the two styles have different geometry and no
    // mouse move may follow.
    if (m_scrollView && m_scrollView->documentView()) {
        QLDocumentView* view = m_scrollView->documentView();
        updateWithPoint(view->convertFromWidget(
            view->mapFromGlobal(AppKitServices::eventSource().mouseLocation())));
    }
}

void QLCrossHair::updateWithPoint(QPointF p)
{
    if (!m_active || !m_scrollView || !m_scrollView->documentView())
        return;
    const QRectF area = VisibleDocumentArea(m_scrollView);
    if (!area.contains(p)) {
        hideCrossHairLines();
        return;
    }
    if (m_horizontal && m_vertical) {
        QLDocumentView* view = m_scrollView->documentView();
        QWidget* host = ScrollViewHost(m_scrollView);
        if (m_bigCross) {
            const QRectF h = ConvertDocumentRectToWidget(
                view, host, QRectF(area.left(), p.y(), area.width(), 1));
            m_horizontal->setGeometry(h.toRect());
            // The strip starts at the left edge of the visible area, so the cross position is the
            // point's distance from that edge, not its document coordinate.
            m_horizontal->setCrossPositionValue(
                ConvertDocumentPointToWidget(view, host, p).x() - h.left());
            const QRectF v = ConvertDocumentRectToWidget(
                view, host, QRectF(p.x(), area.top(), 1, area.height()));
            m_vertical->setGeometry(v.toRect());
            m_vertical->setCrossPositionValue(
                ConvertDocumentPointToWidget(view, host, p).y() - v.top());
        } else {
            const QPointF q = ConvertDocumentPointToWidget(view, host, p);
            // Nine pixels centred on the point: at x = 100 the strip covers 96 to 104.
            m_horizontal->setGeometry(QRectF(q.x() - 4, q.y(), 9, 1).toRect());
            m_vertical->setGeometry(QRectF(q.x(), q.y() - 4, 1, 9).toRect());
        }
    }
    showCrossHairLines();
}

void QLCrossHair::showCrossHairLines()
{
    if (m_visible)
        return;
    m_visible = true;
    QWidget* host = ScrollViewHost(m_scrollView);
    // Qt hides a widget when its parent changes, so show must come after setParent; raise then
    // puts the lines above their siblings.
    if (m_horizontal && !m_horizontal->parentWidget() && host) {
        m_horizontal->setParent(host);
        m_vertical->setParent(host);
        m_horizontal->show();
        m_vertical->show();
        m_horizontal->raise();
        m_vertical->raise();
    }
    if (m_scrollView)
        AppKitServices::cursors().setViewCursor(m_scrollView, pointingCursor());
}

void QLCrossHair::hideCrossHairLines()
{
    if (!m_visible)
        return;
    m_visible = false;
    for (QLCrossHairLine* line : {m_horizontal.data(), m_vertical.data()}) {
        if (line) {
            line->hide();
            // Detached lines are not destroyed along with the host, and showCrossHairLines takes a
            // missing parent as its sign to add them again.
            line->setParent(nullptr);
        }
    }
    if (m_scrollView)
        AppKitServices::cursors().setViewCursor(m_scrollView, Cursor());
}

void QLCrossHair::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    hideCrossHairLines();
}
