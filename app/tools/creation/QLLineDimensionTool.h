#pragma once

#include "app/tools/creation/QLDimensionTool.h"
#include "engine/dimensions/LineDimSketchPB.h"

#include <memory>

// Places horizontal (540), vertical (541), aligned (542) and perpendicular (543) dimensions:
// the first point (or an edge), the second point, then the anchor that places the dimension
// line and its text. In the chained and baseline modes the next dimension starts at the last
// one's second or first point.
class QLLineDimensionTool : public QLDimensionTool {
public:
    using QLDimensionTool::QLDimensionTool;
    ~QLLineDimensionTool() override;

    // Each kind has its own palette button.
    int64_t toolType() const override { return supportsToolId(toolId()) ? toolId() : 540; }
    bool supportsToolId(int64_t id) const override { return id >= 540 && id <= 543; }
    // The dimension kind of a tool id: 65 to 68, 0 for others.
    static int kindForToolId(int64_t id);

    void activate() override;
    void finish() override;
    QString cursorStringForState(int32_t state) const override;
    // While the anchor is placed, except for a vertical line: the line runs across the pointer.
    bool promptBelowPointerInState(int32_t state) const override;
    // The document's dimension mode plus one: 1 single, 2 chained, 3 baseline.
    int16_t dimMode() const;
    bool defaultDimMode() const { return dimMode() == 1; }

    bool doItsStuff(const ToolEvent& event) override;
    void setupLineDimSketcherBlock();
    void setupRotationAngle();
    bool pickFirstPoint(const CoordPoint& p);
    void pickSecondPoint();
    void secondPointPicked(const CoordPoint& p);
    void pickAnchorPoint();
    bool checkEdgePoint(const CoordPoint& p);
    void updateMovedPointAndShowSize(const CoordPoint& p, quint64 modifiers);
    void updateFeedback();
    QPointF convertPoint(const CoordPoint& p) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;
    void drawOneHVLineDim(GraphicsContext& context);

    LineDimSketchPB* pb() const { return m_pb.get(); }
    bool initialArrowsInside() const { return m_initialArrowsInside; }
    void setInitialArrowsInside(bool inside) { m_initialArrowsInside = inside; }
    const CoordPoint& startPoint() const { return m_startPoint; }
    void setStartPoint(const CoordPoint& p) { m_startPoint = p; }

private:
    std::unique_ptr<LineDimSketchPB> m_pb;
    bool m_initialArrowsInside = false;
    CoordPoint m_startPoint;
};

// Makes the tools controller build QLLineDimensionTool for its ids.
void RegisterLineDimensionTool();
