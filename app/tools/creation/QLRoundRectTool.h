#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

// Draws rectangles with rounded corners, corner to corner; Shift makes a square. The corner
// type follows the tool id (-353 elliptical corners).
class QLRoundRectTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    int64_t toolType() const override { return 35; }
    bool supportsToolId(int64_t id) const override { return id >= -353 && id <= -351; }
    static int32_t cornerForToolID(int64_t id);
    static int64_t shapeIDForToolID(int64_t id) { return id; }

    bool doItsStuff(const ToolEvent& event) override;
    bool setupSketcherBlockForRoundRectCreationViaDoubleClick(LongRndRectInfo* block);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    LongRndRectInfo* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(LongRndRectInfo* block) { m_feedbackParams = block; }
    bool creatingObjectViaDoubleClick() const { return m_creatingObjectViaDoubleClick; }
    void setCreatingObjectViaDoubleClick(bool on) { m_creatingObjectViaDoubleClick = on; }

private:
    LongRndRectInfo* m_feedbackParams = nullptr;
    bool m_creatingObjectViaDoubleClick = false;
};

// Makes the tools controller build QLRoundRectTool for its ids.
void RegisterRoundRectTool();
