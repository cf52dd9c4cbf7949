#pragma once

#include "app/tools/framework/QLSketcherTool.h"
#include "engine/geometry/CRect.h"

#include <cstdint>

class QLToolsController;

// The factor that makes a rectangle d times smaller than the window fill it, at zoom z with
// the largest zoom maxZoom: capped at the largest zoom, otherwise the screen scale rounded
// down to a value of three significant bits (5 to 10 times a power of two) in 1/65536 pixels
// per unit.
float TidyZoomFactor(double d, float zoom, float maxZoom, int unitResolution);

// The part of the view that fills the window after zooming by factor: the visible size over
// the factor, centred on rect and kept inside area.
CRect ZoomTargetRect(const CRect& rect, const CRect& visible, float factor, const CRect& area);

// Zooms in by a click, out by an Option-click and to a dragged rectangle.
class QLZoomTool : public QLSketcherTool {
public:
    using QLSketcherTool::QLSketcherTool;

    int64_t toolType() const override { return 42; }
    bool supportsToolId(int64_t id) const override { return id == 42; }
    QLToolsController* zoomDelegate() const;
    bool canDoItsStuff(const ToolEvent& event) override;
    Cursor currentCursorForFlagModifiers(quint64 flags) override;
    void flagsChanged(const ToolEvent& event) override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    bool doItsStuff(const ToolEvent& event) override;
    void invalidateOverlayViewRectForRect(const CRect* rect);
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    CRect thickFeedbackRect() const { return m_thick; }
    void setThickFeedbackRect(const CRect& rect) { m_thick = rect; }
    CRect thinFeedbackRect() const { return m_thin; }
    void setThinFeedbackRect(const CRect& rect) { m_thin = rect; }

private:
    CRect m_thick;
    CRect m_thin;
};

// The active layer's point of a view point on whole pixels, told to the tool's delegate.
void ReportMouseLPoint(QLTool* tool, const ToolEvent& event);

void RegisterZoomTool();
