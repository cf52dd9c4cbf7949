#pragma once

#include "app/tools/editing/QLMeasureWindow.h"
#include "app/tools/framework/QLSketcherTool.h"
#include "engine/geometry/CRect.h"
#include "engine/shapes/SketcherBlocks.h"

#include <functional>
#include <memory>
#include <optional>

class GraphicsContext;
class Layer;

// Draws the measuring line of a block in the overlay, in surface coordinates already
// shifted by the scroll offset (from, to) with the layer's scale. The default strokes a
// red hairline.
using MeasureLineRenderer = std::function<void(GraphicsContext& context,
    const LongLineSkPBlock& block, QPointF from, QPointF to, float scale)>;
void SetMeasureLineRenderer(MeasureLineRenderer renderer);

// Measures the distance between two points with a red line and a floating window that shows
// it; the pointer snaps to the shape points of every shown layer.
class QLMeasureTool : public QLSketcherTool {
public:
    using QLSketcherTool::QLSketcherTool;
    ~QLMeasureTool() override;

    int64_t toolType() const override { return 53; }
    bool supportsToolId(int64_t id) const override { return id == 53; }
    void activate() override;
    void finish() override;
    void updateCursorWithEvent(const ToolEvent*) override { }
    void windowDidBecomeKey() override;
    void windowDidResignKey() override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    void handleMouseEntered(const ToolEvent& event) override;
    void handleMouseExited(const ToolEvent& event) override;
    void updateMouseRelatedUIForPoint(QPointF point);

    bool doItsStuff(const ToolEvent& event) override;
    // One step of the measure loop; always 0.
    int modalLMouse(uint16_t snapControl, CoordPoint* oldLPoint, CoordPoint* newLPoint,
        int16_t* trackPhase, bool allowOptionClickCancelling, bool allowMovingOutsideLimitRect,
        quint64* modifiers, uint8_t* didMouseMove);
    // The measuring loop until the end phase.
    int callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint, CoordPoint* nextPoint,
        int16_t endPhase, LongLineSkPBlock* block, bool allowOptionClickCancelling,
        bool allowMovingOutsideLimitRect);
    void stopPeriodicEvents();

    void updateFeedbackForPoint(const CoordPoint& point, LongLineSkPBlock* block);
    void updateMeasureText();
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    // The first shown layer with a shape point near p gives q.
    bool dbSnapToPoint(const CoordPoint& p, CoordPoint* q);
    bool dbNearestLPoint(Layer* layer, const CoordPoint& p, CoordPoint* q, uint16_t type);

    LongLineSkPBlock* feedbackParams() const { return m_feedbackParams.get(); }
    QLMeasureWindow* floatingMeasure() const { return m_floatingMeasure.get(); }
    QRectF previousInvalidationRect() const { return m_previousInvalidationRect; }
    bool autoscrollActive() const { return m_autoscrollActive; }
    bool mouseIsOverWindow() const { return m_mouseIsOverWindow; }
    void setMouseIsOverWindow(bool over) { m_mouseIsOverWindow = over; }
    // The window's last placement and text, kept after it goes.
    QPointF lastWindowPosition() const { return m_lastWindowPosition; }
    QString lastDistanceText() const { return m_lastDistanceText; }

private:
    std::unique_ptr<LongLineSkPBlock> m_feedbackParams;
    std::unique_ptr<QLMeasureWindow> m_floatingMeasure;
    QRectF m_previousInvalidationRect;
    bool m_autoscrollActive = false;
    std::optional<ToolEvent> m_lastDragEvent;
    bool m_mouseIsOverWindow = false;
    QPointF m_lastWindowPosition;
    QString m_lastDistanceText;
};

void RegisterMeasureTool();
