#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

// Draws straight lines: press, drag and release (or click, move and click), with an angle
// step per tool id or the document's angle snap; a double click asks for length and angle.
class QLLineTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    int64_t toolType() const override { return 33; }
    bool supportsToolId(int64_t id) const override;
    // The angle step of a tool id in degrees; 0 for none.
    static int16_t angleForToolId(int64_t id);

    bool doItsStuff(const ToolEvent& event) override;
    // Asks for length and angle; answers whether the block now holds a line to make.
    bool setupSketcherBlockForObjectCreationViaDoubleClick(
        LongLineSkPBlock* block, const CoordPoint& firstPoint);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    // The constrained end for a mouse point: the point is moved to it.
    void updateLineBlock(LongLineSkPBlock* block, CoordPoint* point);
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    LongLineSkPBlock* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(LongLineSkPBlock* block) { m_feedbackParams = block; }
    bool creatingObjectViaDoubleClick() const { return m_creatingObjectViaDoubleClick; }
    void setCreatingObjectViaDoubleClick(bool on) { m_creatingObjectViaDoubleClick = on; }

private:
    bool m_creatingObjectViaDoubleClick = false;
    LongLineSkPBlock* m_feedbackParams = nullptr;
};

// Makes the tools controller build QLLineTool for its ids.
void RegisterLineTool();
