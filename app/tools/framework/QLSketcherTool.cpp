/*
 * Links the mouse position to the rulers, the active layer's coordinates and autoscrolling, and
 * manages the overlay for live feedback. Mouse moves pass through the base class first and then
 * reach the ruler lines in view coordinates. The overlay and the view's kept backdrop are released
 * together, at the latest when the tool is destroyed.
 */
#include "app/tools/framework/QLSketcherTool.h"

#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLRulerView.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"

#include <algorithm>

QLSketcherTool::~QLSketcherTool()
{
    removeOverlayeView();
}

void QLSketcherTool::activate()
{
    QLTool::activate();
    enableMouseMovementsProcessing();
}

void QLSketcherTool::finish()
{
    QLTool::finish();
    disableMouseMovementsProcessing();
}

void QLSketcherTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLTool::processMouseMoveEvent(event);
    if (QLDocumentScreenView* v = view())
        updateRulerLinesForPoint(v->convertPointFromEvent(event));
}

void QLSketcherTool::windowDidResignKey()
{
    updateRulerLinesForPoint(QPointF());
}

void QLSketcherTool::setupOverlayView()
{
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!scroll)
        return;
    // Drops an earlier overlay first, so a repeated setup does not stack two and the previous
    // view's backdrop is released.
    removeOverlayeView();
    auto* overlay = new QLOverlayView(QRect(), scroll);
    overlay->setRenderingDelegate(this);
    // Tools draw their feedback from the visible area's corner, which the tool's own options
    // bar moves as it slides in over the drawing.
    overlay->followVisibleArea(scroll);
    // The drawing under the feedback is repainted from a picture while the feedback moves.
    if (QLDocumentScreenView* v = view())
        v->setKeepsBackdrop(true);
    // Removal switches the backdrop off on this view, not on whatever view() answers by then.
    m_backdropView = view();
    overlay->show();
    overlay->raise();
    m_overlayView = overlay;
}

void QLSketcherTool::removeOverlayeView()
{
    // Both members are QPointers, so a second call, or one after the scroll view has deleted its
    // child overlay, finds null and does nothing.
    delete m_overlayView.data();
    if (m_backdropView)
        m_backdropView->setKeepsBackdrop(false);
    m_backdropView = nullptr;
}

void QLSketcherTool::updateRulerLinesForPoint(QPointF point)
{
    if (!frame() || !frame()->GetShowRulers())
        return;
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!scroll)
        return;
    // A point of exactly (0, 0) counts as no mouse position and sends both lines to 0 without a
    // conversion.
    const bool zero = point.isNull();
    if (QLRulerView* ruler = scroll->horizontalRulerView())
        ruler->moveRulerlineFromLocation(
            0, zero ? 0 : ConvertDocumentPointToWidget(view(), ruler, point).x());
    if (QLRulerView* ruler = scroll->verticalRulerView())
        ruler->moveRulerlineFromLocation(
            0, zero ? 0 : ConvertDocumentPointToWidget(view(), ruler, point).y());
}

CoordPoint QLSketcherTool::layerPointForViewPoint(QPointF p, bool clamp)
{
    // CPoint takes the vertical coordinate first, hence y before x.
    CPoint pixel(RoundToSurface(float(p.y())), RoundToSurface(float(p.x())));
    if (clamp) {
        if (QLDocumentScreenView* v = view()) {
            const CRect b = v->GetBounds();
            // The bottom and right bounds are exclusive: with bounds 0 to 100, a pixel at 130
            // becomes 99. The inner max keeps the upper limit from dropping below the lower one in
            // an empty view, which std::clamp does not allow.
            pixel.v = std::clamp(pixel.v, b.top, std::max(b.top, b.bottom - 1));
            pixel.h = std::clamp(pixel.h, b.left, std::max(b.left, b.right - 1));
        }
    }
    Layer* layer = activeLayer();
    // Without an active layer the view pixel itself serves as the model point.
    return layer ? layer->SurfaceToModelPoint(pixel) : CoordPoint(pixel);
}

QPointF QLSketcherTool::surfacePointForLayerPoint(const CoordPoint& point)
{
    Layer* layer = activeLayer();
    if (!layer)
        return QPointF(point.h, point.v);
    const CPoint p = layer->ModelToSurfacePoint(point);
    return QPointF(p.h, p.v);
}

void QLSketcherTool::tellDelegate(const CoordPoint& point)
{
    if (QLToolDelegate* d = delegate())
        d->toolDidChangeMouseLPoint(this, QPointF(point.h, point.v));
}

bool QLSketcherTool::autoscroll()
{
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!view() || !scroll)
        return false;
    const QPointF p = currentMousePoint();
    const QRectF visible = scroll->documentVisibleRect();
    if (visible.contains(p))
        return false;
    // Each axis gets the distance past the edge: with 100 to 500 visible, a mouse at 530 gives 30,
    // one at 80 gives -20, and one in between leaves 0.
    QPointF delta;
    if (p.x() < visible.left())
        delta.setX(p.x() - visible.left());
    else if (p.x() > visible.right())
        delta.setX(p.x() - visible.right());
    if (p.y() < visible.top())
        delta.setY(p.y() - visible.top());
    else if (p.y() > visible.bottom())
        delta.setY(p.y() - visible.bottom());
    const QPointF before = scroll->visibleDocumentRect().topLeft();
    scroll->scrollDocumentPointToTopLeft(before + delta);
    // Compares positions, so the answer is false when the scroll request moved nothing.
    return scroll->visibleDocumentRect().topLeft() != before;
}
