#pragma once

#include "app/tools/framework/QLOptionFlagHandlingModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

// Draws axis-aligned rectangles, from a corner or (Option) from the centre; Shift makes a
// square; a double click asks for the size and centres the rectangle on the click.
class QLRectTool : public QLOptionFlagHandlingModalMouseSketcherTool {
public:
    using QLOptionFlagHandlingModalMouseSketcherTool::QLOptionFlagHandlingModalMouseSketcherTool;

    int64_t toolType() const override { return 34; }
    bool supportsToolId(int64_t id) const override { return id == 34; }

    bool doItsStuff(const ToolEvent& event) override;
    bool setupSketcherBlockForRectCreationViaDoubleClick(
        LongEllipSketchBlock* block, const CoordPoint& firstPoint);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    LongEllipSketchBlock* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(LongEllipSketchBlock* block) { m_feedbackParams = block; }
    bool creatingObjectViaDoubleClick() const { return m_creatingObjectViaDoubleClick; }
    void setCreatingObjectViaDoubleClick(bool on) { m_creatingObjectViaDoubleClick = on; }

private:
    LongEllipSketchBlock* m_feedbackParams = nullptr;
    bool m_creatingObjectViaDoubleClick = false;
};

// The rectangle tracking shared with the ellipse: corner to corner (fMethod 1) or centred on
// the anchor, kept in the view and squared with Shift; sets fExtent and fNext.
void TrackEllipSketchBlock(
    LongEllipSketchBlock* block, const CoordPoint& point, Layer* layer, StdFrame* frame);

// Makes the tools controller build QLRectTool for its ids.
void RegisterRectTool();
