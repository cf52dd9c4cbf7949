/*
 * Declares a modal sketching tool that covers several circle constructions, plus a thin ellipse
 * subclass that changes only the type and ids it answers to. doItsStuff takes the starting event,
 * the do... methods each take a point for one construction, and the update... methods adjust a
 * parameter block to a new point. Circles, ellipses and concentric circles use different block
 * types, which the overrides and the feedback pointer see only as GenericSketcherBlock.
 */
#pragma once

#include "app/tools/creation/PerpLineSkPBlock.h"
#include "app/tools/framework/QLOptionFlagHandlingModalMouseSketcherTool.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/SketcherBlocks.h"

// Draws circles by radius (-362), by diameter (-361), through three points (-363) and
// concentric to a clicked circle (-366); the ellipse subclass draws ellipses (-365).
class QLCircleTool : public QLOptionFlagHandlingModalMouseSketcherTool {
public:
    using QLOptionFlagHandlingModalMouseSketcherTool::QLOptionFlagHandlingModalMouseSketcherTool;

    int64_t toolType() const override { return 36; }
    bool supportsToolId(int64_t id) const override;

    bool doItsStuff(const ToolEvent& event) override;
    bool doCircleFrom(const CoordPoint& point, int method);
    bool do3PointCircleFrom(const CoordPoint& point);
    bool doEllipse(const CoordPoint& point);
    bool doParallelCircleFrom(const CoordPoint& point);

    void setupLongCircleInfo(LongCircleInfo* block, const CoordPoint& point, int method);
    bool setupSketcherBlockForCircleCreationViaDoubleClick(
        LongCircleInfo* block, int method, const CoordPoint& point);
    bool setupSketcherBlockForEllipseCreationViaDoubleClick(
        LongEllipSketchBlock* block, const CoordPoint& point);

    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void updateCircle(LongCircleInfo* block, const CoordPoint& point);
    void updateCircleBy3PointRadius(LongCircleInfo* block, const CoordPoint& point);
    void updateCircleBy3Point(LongCircleInfo* block, const CoordPoint& point);
    void updateEllipseSketcherBlock(LongEllipSketchBlock* block, const CoordPoint& point);
    void updateParallelCircle(PerpLineSkPBlock* block, const CoordPoint& point);
    static void circCalcExtent(const CoordPoint& point, LongCircleInfo* block);
    static CoordPoint calculateNewCirclePoint(
        const CoordPoint& centre, float oldRadius, float newRadius, const CoordPoint& oldPoint);

    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    bool allowEscapeButtonCancelling() const override;
    unsigned cursorMode() const override;
    void setupDefaultCursorPromptSettings() override;
    void processMouseMoveEvent(const ToolEvent& event) override;

    bool drawRadius() const { return m_drawRadius; }
    // This only stores the flag and requests no redraw.
    void setDrawRadius(bool on) { m_drawRadius = on; }
    bool creatingObjectViaDoubleClick() const { return m_creatingObjectViaDoubleClick; }
    // Whether the three-point block holds a circle through three points off one line.
    bool circleComputed() const { return m_circleComputed; }

    // Consecutive clicks of the concentric variant that hit no circle.
    static int16_t missCount();
    // The count is static, so it is shared by all instances, ellipse tools included, and outlives
    // the tool that raised it.
    static void resetMissCount();

private:
    void saveShape(CQLShape* shape);

    // The class declares no destructor, so the block is not released together with the tool.
    GenericSketcherBlock* m_feedbackParams = nullptr;
    bool m_creatingObjectViaDoubleClick = false;
    bool m_drawRadius = false;
    bool m_circleComputed = false;
};

// The ellipse tool.
class QLPEllipseTool : public QLCircleTool {
public:
    using QLCircleTool::QLCircleTool;

    // Type and tool id are the same number here, whereas the base class reports 36 for its
    // variants.
    int64_t toolType() const override { return -365; }
    // This replaces the base test instead of extending it, so an ellipse tool accepts no circle
    // id.
    bool supportsToolId(int64_t id) const override { return id == -365; }
};

// Makes the tools controller build QLCircleTool and QLPEllipseTool for their ids.
void RegisterCircleTools();
