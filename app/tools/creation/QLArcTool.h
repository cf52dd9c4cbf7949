#pragma once

#include "app/tools/creation/PerpLineSkPBlock.h"
#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/EllipticalBlocks.h"

#include <memory>

class CQLEArcShape;

// Draws arcs: by centre and radius (-371), through three points (-372), elliptical (-373),
// and concentric to a clicked circular arc (-374). The first three take a drag that fixes the
// circle and a second phase, ended by the next click, that sweeps the arc.
class QLArcTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    int64_t toolType() const override { return 37; }
    bool supportsToolId(int64_t id) const override { return id >= -374 && id <= -371; }
    bool allowEscapeButtonCancelling() const override;
    unsigned cursorMode() const override;
    void setupDefaultCursorPromptSettings() override;
    void processMouseMoveEvent(const ToolEvent& event) override;

    bool doItsStuff(const ToolEvent& event) override;
    void setupFeedbackParamsWith(const CoordPoint& point);
    void clearFeedbackParams();
    GenericSketcherBlock* feedbackParams() const;
    bool drawRadius() const { return m_drawRadius; }
    void setDrawRadius(bool on) { m_drawRadius = on; }

    bool arcRadius(const CoordPoint& point, LongArcSketcherBlock* block);
    bool arc3Point(const CoordPoint& point, LongArcSketcherBlock* block);
    bool arcEllipsePoint(const CoordPoint& point, LongArcSketcherBlock* block);
    bool parallelArcPoint(const CoordPoint& point, PerpLineSkPBlock* block);

    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void arcRadiusFeedback(const CoordPoint& point, LongArcSketcherBlock* block);
    void lineSketchFeedback(const CoordPoint& point, LongArcSketcherBlock* block);
    void arc3FeedBack(const CoordPoint& point, LongArcSketcherBlock* block);
    void ellipticalRadiusFeedback(const CoordPoint& point, LongArcSketcherBlock* block);
    void arcFeedBack(const CoordPoint& point, LongArcSketcherBlock* block);
    void parallelArcFeedback(const CoordPoint& point, PerpLineSkPBlock* block);
    // Moves the point about the reference onto the angle steps of Shift or the document.
    void snapAngle(CoordPoint* point, const CoordPoint& reference, uint64_t modifiers);

    static void calculateExtentsForEllipticalArc(LongArcSketcherBlock* block);
    // A new arc from the block, or none when three points make no arc.
    CQLEArcShape* arcCreateWith(LongArcSketcherBlock* block);
    bool arcSave(LongArcSketcherBlock* block);
    bool parallelArcSave(PerpLineSkPBlock* block, CQLShape* arc, const CoordPoint& point);

    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    static int16_t missCount();
    static void resetMissCount();

private:
    // The first phase of the arcs: the drag that fixes the circle, next where it ended; false
    // when the tracking was cancelled.
    bool trackArcCircle(const CoordPoint& point, LongArcSketcherBlock* block, CoordPoint* next);
    // The second phase: the sweep up to the next click from previous, then the arc saved; false
    // when cancelled or when it sweeps nothing.
    bool sweepAndSaveArc(LongArcSketcherBlock* block, CoordPoint previous, CoordPoint next,
        bool allowOptionClickCancelling);

    std::unique_ptr<LongArcSketcherBlock> m_arcBlock;
    std::unique_ptr<PerpLineSkPBlock> m_parallelBlock;
    bool m_drawRadius = false;
};

// Makes the tools controller build QLArcTool for its ids.
void RegisterArcTool();
