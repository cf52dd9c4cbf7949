/*
 * Turns two owned lists of model segments into thin widgets laid over a scroll view. A caller
 * activates the manager, gives it the scroll view and the lists, then calls
 * updateGuidesWithCoordsConverter(), which throws away the old widgets and builds one for each
 * segment that has length and is in sight. The widgets are children of the host and are tracked
 * through QPointer, so the host may destroy them first. A scroll action or deActivate() drops
 * widgets and lists together, so new lists must be set before guides can appear again.
 */
#include "app/tools/framework/QLSmartSnapGuidesManager.h"

#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLDocumentView.h"
#include "engine/geometry/CSurfaceManager.h"

#include <QScrollBar>

QLSmartSnapGuidesManager& QLSmartSnapGuidesManager::sharedManager()
{
    static QLSmartSnapGuidesManager manager;
    return manager;
}

QLSmartSnapGuidesManager::~QLSmartSnapGuidesManager()
{
    stopObserving();
}

void QLSmartSnapGuidesManager::activate()
{
    m_active = true;
}

void QLSmartSnapGuidesManager::deActivate()
{
    if (!m_active)
        return;
    m_active = false;
    removeGuides();
}

void QLSmartSnapGuidesManager::stopObserving()
{
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
}

void QLSmartSnapGuidesManager::setScrollView(QLDocumentScrollView* scrollView)
{
    if (scrollView == m_scrollView.data())
        return;
    stopObserving();
    m_scrollView = scrollView;
    if (!scrollView)
        return;
    // A scroll the user starts (a scroller action or the wheel) is a live scroll.
    for (QScrollBar* bar : {scrollView->horizontalScrollBar(), scrollView->verticalScrollBar()}) {
        // The lambda captures this and has no context object, so Qt does not cut the connection
        // for the manager. The handle is kept for stopObserving().
        if (bar)
            m_connections.append(QObject::connect(
                bar, &QAbstractSlider::actionTriggered, [this](int) { scrollViewWillScroll(); }));
    }
}

void QLSmartSnapGuidesManager::setHorizontalSnappingGuidesBounds(GuideBoundsList* list)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the list and leave it
    // dangling.
    if (list != m_horizontal.get())
        m_horizontal.reset(list);
}

void QLSmartSnapGuidesManager::setVerticalSnappingGuidesBounds(GuideBoundsList* list)
{
    if (list != m_vertical.get())
        m_vertical.reset(list);
}

void QLSmartSnapGuidesManager::updateGuidesWithCoordsConverter(CSurfaceManager* converter)
{
    if (!m_active || !converter)
        return;
    // Only the widgets go here; the lists stay, so the same guides can be rebuilt after a change
    // of coordinates.
    removeGuideViews();
    QWidget* host = ScrollViewHost(m_scrollView);
    if (!host)
        return;
    auto add = [&](GuideBoundsList* list, int orientation) {
        if (!list)
            return;
        for (const CoordRect& r : *list) {
            // A segment without length along its own direction is skipped: for orientation 0, top
            // 40 and bottom 40 give nothing.
            if (orientation == 0 ? r.bottom - r.top == 0 : r.right - r.left == 0)
                continue;
            if (QWidget* view = createGuideViewForGuideBoundsIfVisible(r, orientation, converter)) {
                view->setParent(host);
                // setParent() leaves a widget hidden, so show() has to follow it.
                view->show();
                view->raise();
                m_views.append(view);
            }
        }
    };
    add(m_horizontal.get(), 0);
    add(m_vertical.get(), 1);
}

QWidget* QLSmartSnapGuidesManager::createGuideViewForGuideBoundsIfVisible(
    const CoordRect& bounds, int orientation, CSurfaceManager* converter)
{
    if (!m_scrollView || !m_scrollView->documentView() || !converter)
        return nullptr;
    const CPoint a = converter->ModelToSurfacePoint(CoordPoint(bounds.top, bounds.left));
    const CPoint b = converter->ModelToSurfacePoint(CoordPoint(bounds.bottom, bounds.right));
    // The line runs 10 past both ends: with orientation 0, a.v = 100 and b.v = 180 give a start of
    // 90 and a length of 100.
    QRectF r = orientation == 0 ? QRectF(a.h, a.v - 10, 1, (b.v - a.v) + 20)
                                : QRectF(a.h - 10, a.v, (b.h - a.h) + 20, 1);
    const QRectF visible = m_scrollView->documentVisibleRect();
    if (!r.intersects(visible))
        return nullptr;
    r = r.intersected(visible);
    QWidget* host = ScrollViewHost(m_scrollView);
    const QRectF frame = ConvertDocumentRectToWidget(m_scrollView->documentView(), host, r);
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("smartSnapGuide"));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    // The colour is read at creation, so a new guide colour shows from the next update on.
    palette.setColor(QPalette::Window, m_color);
    view->setPalette(palette);
    // Rounding goes outwards: a line from x 10.5 to 11.5 becomes 2 pixels wide, from 10 to 12.
    view->setGeometry(frame.toAlignedRect());
    return view;
}

void QLSmartSnapGuidesManager::removeGuideViews()
{
    for (const QPointer<QWidget>& view : m_views)
        delete view.data();
    m_views.clear();
}

void QLSmartSnapGuidesManager::clearGuidesBoundsCache()
{
    m_horizontal.reset();
    m_vertical.reset();
}

void QLSmartSnapGuidesManager::removeGuides()
{
    removeGuideViews();
    clearGuidesBoundsCache();
}
