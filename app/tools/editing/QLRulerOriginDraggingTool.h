#pragma once

#include "app/tools/framework/QLOptionFlagHandlingModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

#include <memory>

// Drags a new ruler origin from a ruler into the drawing; Escape leaves the origin as it was.
class QLRulerOriginDraggingTool : public QLOptionFlagHandlingModalMouseSketcherTool {
public:
    using QLOptionFlagHandlingModalMouseSketcherTool::QLOptionFlagHandlingModalMouseSketcherTool;

    using QLOptionFlagHandlingModalMouseSketcherTool::callModalLMouse;

    bool doItsStuff(const ToolEvent& event) override;
    // The Option-following loop with Escape cancelling at any end phase: 0 ended, 2 cancelled.
    int callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint, CoordPoint* nextPoint,
        int16_t endPhase, GenericSketcherBlock* block, bool allowMovingOutsideLimitRect,
        double timeOut);

    LongEllipSketchBlock* feedbackParams() const { return m_feedbackParams.get(); }
    void setFeedbackParams(std::unique_ptr<LongEllipSketchBlock> block)
    {
        m_feedbackParams = std::move(block);
    }

private:
    std::unique_ptr<LongEllipSketchBlock> m_feedbackParams;
};
