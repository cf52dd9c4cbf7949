/*
 * Maps points and rectangles from the document view's canvas to other widgets, and finds the host
 * widget and the visible area that overlays use.
 */
#include "app/tools/framework/ViewGeometry.h"

#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLDocumentView.h"

QPointF ConvertDocumentPointToWidget(const QLDocumentView* view, const QWidget* target, QPointF p)
{
    if (!view || !target)
        return p;
    // The view origin is the canvas point at the widget's corner: with origin (-100, -50), canvas
    // point (0, 0) lands at (100, 50).
    const QPointF widget = p - view->viewOrigin();
    const QWidget* window = view->window();
    // Widgets of different windows share no ancestor, which mapTo and mapFrom need, so the route
    // goes through the screen.
    if (target->window() != window)
        return target->mapFromGlobal(view->mapToGlobal(widget));
    return target->mapFrom(window, view->mapTo(window, widget));
}

QRectF ConvertDocumentRectToWidget(const QLDocumentView* view, const QWidget* target, QRectF r)
{
    const QPointF topLeft = ConvertDocumentPointToWidget(view, target, r.topLeft());
    return QRectF(topLeft, r.size());
}

QWidget* ScrollViewHost(QLDocumentScrollView* scrollView)
{
    if (!scrollView)
        return nullptr;
    return scrollView->parentWidget() ? scrollView->parentWidget() : scrollView;
}

QRectF VisibleDocumentArea(const QLDocumentScrollView* scrollView)
{
    if (!scrollView || !scrollView->documentView())
        return {};
    const QLDocumentView* view = scrollView->documentView();
    const CRect b = view->GetBounds();
    const QRectF bounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
    return scrollView->documentVisibleRect().intersected(bounds);
}
