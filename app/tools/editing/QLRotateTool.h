#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/actions/RotFeedbackAction.h"
#include "engine/shapes/SketcherBlocks.h"

#include <memory>

class IS;

// The record of one rotate gesture.
struct RotSketcherBlock : AdvancedGenericSketcherBlock {
    RotSketcherBlock();

    RotFeedbackAction fBlock;
    CoordPoint fAnchor; // the centre of the rotation handle
    CoordPoint fNext;
    int16_t fIncrement = 1; // rounding step of minutes and seconds, in degrees of direction
    int16_t fDegree = 0;
    int16_t fMinute = 0;
    int16_t fSecond = 0;
    int16_t modifiers_Counter = 1; // 1 degrees, 2 minutes, 3 seconds
    int16_t fOldSecond = 0;
    float fPrevAngle = 0; // the shape's own angle when the rotation is absolute
    int16_t fPrevDegree = 0;
    int16_t fPrevMinute = 0;
    int16_t fPrevSecond = 0;
    uint8_t fIsOnlyOne = 0;
    uint8_t fIsClockwise = 0;
    uint8_t fIsAbsolute = 0;
    float fDeltaAngle = 0;
};

// Rotates the selection by dragging round a handle, in degrees with the angle snap, then
// minutes, then seconds (Shift steps the precision up, Command down).
class QLRotateTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;
    ~QLRotateTool() override;

    int64_t toolType() const override { return 50; }
    bool supportsToolId(int64_t id) const override { return id == 50; }
    unsigned cursorMode() const override { return 0; }
    Cursor currentCursorForFlagModifiers(quint64 flags) override;

    bool doItsStuff(const ToolEvent& event) override;
    bool setupFeedbackParamsWith(const CoordPoint& start);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    void rotFeedbackForLocPoint(const CoordPoint& point, RotSketcherBlock* block);
    void minFeedbackForLocPoint(const CoordPoint& point, RotSketcherBlock* block);
    void secFeedbackForLocPoint(const CoordPoint& point, RotSketcherBlock* block);
    void drawFeedBack(RotSketcherBlock* block);
    void rotLine(GraphicsContext& context, const CoordPoint& point);
    void rotBox(GraphicsContext& context, const CoordPoint& centre, int16_t type);

    void clearFeedbackParams() { m_feedbackParams.reset(); }
    RotSketcherBlock* feedbackParams() const { return m_feedbackParams.get(); }
    void setFeedbackParams(std::unique_ptr<RotSketcherBlock> block)
    {
        m_feedbackParams = std::move(block);
    }

private:
    // The minutes or seconds of a pointer direction: a full turn is 60.
    int16_t unitForLocPoint(const CoordPoint& point, RotSketcherBlock* block, int16_t current);
    QPointF overlayPointOf(const CoordPoint& point);

    std::unique_ptr<RotSketcherBlock> m_feedbackParams;
};

void RegisterRotateTool();
