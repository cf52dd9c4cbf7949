#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"

// Spreads the selection along a dragged line, showing where each shape lands; Option during
// the drag goes by datum points.
class QLDistributeOnLineTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    int64_t toolType() const override { return 6; }
    bool supportsToolId(int64_t id) const override { return id == 6; }
    unsigned cursorMode() const override { return 0; }
    Cursor currentCursorForFlagModifiers(quint64 flags) override;
    bool doItsStuff(const ToolEvent& event) override;
    void updateFeedback();
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    bool isThruDatumPt() const { return m_thruDatum; }
    void setIsThruDatumPt(bool on) { m_thruDatum = on; }
    CoordPoint startPoint() const { return m_start; }
    void setStartPoint(const CoordPoint& p) { m_start = p; }
    CoordPoint movedPoint() const { return m_moved; }
    void setMovedPoint(const CoordPoint& p) { m_moved = p; }

private:
    bool m_thruDatum = false;
    CoordPoint m_start;
    CoordPoint m_moved;
};

// The alert of a distribution with fewer than two shapes.
void ShowDistributeMinimumAlert();
