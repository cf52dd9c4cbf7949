#pragma once

#include "app/tools/creation/PerpLineSkPBlock.h"
#include "app/tools/framework/QLModalMouseSketcherTool.h"

#include <cstdint>
#include <functional>

class CQLShape;

// The point of the circle in the direction of the point.
CoordPoint NearestCirclePoint(const CoordPoint& centre, const CoordPoint& point, float radius);
// The end of the clicked edge (or of the arc) nearer to the click; the first end on a tie.
bool NearerEndPoint(const CoordPoint& click, CQLShape* shape, CoordPoint* result);
// The middle of the clicked edge, or of the arc (a three-point arc halfway in angle).
bool EdgeOrArcMidPoint(const CoordPoint& click, CQLShape* shape, CoordPoint* result);
// The tangent point on the circle of a line from the point; none from inside or on it. The
// flag chooses the other of the two.
bool TangentPointFromPoint(bool otherTangent, const CoordPoint& centre, const CoordPoint& point,
    float radius, CoordPoint* result);
// The tangent of two circles on the side of the clicks p1 and p2 (in: the clicks, out: the
// tangent points): the outer one when both clicks lie on one side of the centre line, else
// the crossing one. False when none exists.
bool CircleTangentPoints(
    const CoordPoint& c1, const CoordPoint& c2, CoordPoint* p1, CoordPoint* p2, float r1, float r2);

// Draws lines constructed from a clicked shape: parallel to an edge (-327), tangent to two
// circles (-326), tangent from a point (-325), from a centre (-324), an end point (-323) or
// a mid point (-322), and perpendicular (-321). Wrong clicks beep; the fourth in a row
// explains the rule.
class QLSpecialLinesTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;
    using UpdateHandler = std::function<void(PerpLineSkPBlock*, CoordPoint*)>;

    int64_t toolType() const override { return 32; }
    bool supportsToolId(int64_t id) const override { return id >= -327 && id <= -321; }
    unsigned cursorMode() const override { return 2; }
    void setupDefaultCursorPromptSettings() override;
    void setDefaultCursorPrompt();
    void setExpectedActionCursorPrompt();
    void processMouseMoveEvent(const ToolEvent& event) override;

    bool doItsStuff(const ToolEvent& event) override;
    bool sketchParLineForFirstPoint(const CoordPoint& point, CQLShape* shape, bool* incorrectShape);
    bool sketchPerpLineForFirstPoint(
        const CoordPoint& point, CQLShape* shape, bool* incorrectShape);
    bool sketchMidEndPointLineForFirstPoint(
        const CoordPoint& point, CQLShape* shape, bool* incorrectShape);
    bool sketchCenterLineForFirstPoint(
        const CoordPoint& point, CQLShape* shape, bool* incorrectShape);
    bool sketchTangentLineForFirstPoint(
        const CoordPoint& point, CQLShape* shape, bool* incorrectShape);

    bool lineSketchEdgeForPoint(const CoordPoint& point, CQLShape* shape);
    bool perpLineSketchArcForPoint(const CoordPoint& point, CQLShape* shape);
    bool anchoredLineSketchForPoint(const CoordPoint& point, const CoordPoint& anchor);
    bool tangentLineSketchForPoint(const CoordPoint& point, CQLShape* shape, bool* incorrectShape);
    bool runModalLoopAndCreateLineWithInitialSkencherBlock(
        PerpLineSkPBlock* block, const UpdateHandler& handler);

    void updateLineSketcherBlockAndShowSize(PerpLineSkPBlock* block, CoordPoint* point);
    void updatePerpLineArcSketcherBlockAndShowSize(PerpLineSkPBlock* block, CoordPoint* point);
    void updateMidEndCenterPointLineSketcherBlockAndShowSize(
        PerpLineSkPBlock* block, CoordPoint* point);
    void updateTangentLineSketcherBlockAndShowSize(PerpLineSkPBlock* block, CoordPoint* point);
    void updateLineFeedbackForSketcherBlock(PerpLineSkPBlock* block);
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;
    bool lineSketchDoIt(LongLineSkPBlock* block);

    void presentExplanationAlertWithMessage(const QString& message);
    void presentTangentToolsIncorrectShapeAlert();
    bool presentErrorForCurrentMistakeCountIfNeeded();

    uint8_t mistakeCount() const { return m_mistakeCount; }
    void setMistakeCount(uint8_t count) { m_mistakeCount = count; }
    PerpLineSkPBlock* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(PerpLineSkPBlock* block) { m_feedbackParams = block; }

private:
    // A block at the point with the document's pen (line ends kept) and pen style.
    void fillBlock(PerpLineSkPBlock* block, const CoordPoint& point);
    void countMistake();
    bool tangentFromPointLoop(PerpLineSkPBlock* block);
    bool tangentOfTwoCirclesLoop(PerpLineSkPBlock* block, CQLShape* first);

    uint8_t m_mistakeCount = 0;
    PerpLineSkPBlock* m_feedbackParams = nullptr;
};

// Makes the tools controller build QLSpecialLinesTool for its ids.
void RegisterSpecialLinesTool();
