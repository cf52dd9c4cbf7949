#pragma once

#include "app/tools/framework/QLOverlayView.h"
#include "app/view/QLDocumentView.h"
#include "app/view/QLTool.h"
#include "engine/geometry/CoordPoint.h"

#include <QPointer>

// A tool that draws live feedback in an overlay over the drawing and marks the mouse on the
// rulers; it follows mouse moves from activate until finish.
class QLSketcherTool : public QLTool, public QLOverlayViewRenderingDelegate {
public:
    using QLTool::QLTool;
    ~QLSketcherTool() override;

    void activate() override;
    void finish() override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    void windowDidResignKey() override;

    // An overlay over exactly the visible part of the drawing, in the scroll view.
    void setupOverlayView();
    void removeOverlayeView();
    QLOverlayView* overlayView() const { return m_overlayView.data(); }
    void setOverlayView(QLOverlayView* view) { m_overlayView = view; }
    void overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext&) override { }

    // Moves the rulers' tracking lines to a point of the view (the zero point hides them).
    void updateRulerLinesForPoint(QPointF point);

    // A view point on whole pixels, in the active layer; clamped, kept inside the view.
    CoordPoint layerPointForViewPoint(QPointF point, bool clamp);
    QPointF surfacePointForLayerPoint(const CoordPoint& point);
    // Tells the delegate where the pointer is, in layer units.
    void tellDelegate(const CoordPoint& point);

protected:
    // Scrolls the view towards the mouse when it is outside the visible part; answers whether
    // it scrolled.
    bool autoscroll();

private:
    QPointer<QLOverlayView> m_overlayView;
    // The view that keeps its picture while the overlay is up.
    QPointer<QLDocumentView> m_backdropView;
};
