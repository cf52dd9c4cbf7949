#pragma once

#include "app/tools/creation/QLDimensionTool.h"

struct AngDimSketchPB;

// Measures the angle between two straight edges (547): a click on the first edge, one on the
// second (Shift takes its midpoint), then the arc and text follow the mouse until a click.
class QLAngularDimensionTool : public QLDimensionTool {
public:
    using QLDimensionTool::QLDimensionTool;

    int64_t toolType() const override { return 547; }
    bool supportsToolId(int64_t id) const override { return id == 547; }
    void activate() override;
    QString cursorStringForState(int32_t state) const override;

    // Finds the first edge at p: its ends into lp1 and lp2, the point on it into hit.
    bool pickFirstPoint(const CoordPoint& p, bool midpointMode, CoordPoint& lp1, CoordPoint& lp2,
        CoordPoint& hit, AngDimSketchPB& block);
    bool doItsStuff(const ToolEvent& event) override;
    void angleDimFeedback(const CoordPoint& p);
    void updateFeedback();
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    // The block of the running mouse-down, none between them.
    AngDimSketchPB* pb() const { return m_pb; }
    void setPb(AngDimSketchPB* block) { m_pb = block; }

    // The vertex and the two line points kept for two edges: where the lines meet, or midway
    // between the chosen ends of parallel ones.
    static CoordPoint VertexForEdges(const CoordPoint& a1, const CoordPoint& a2,
        const CoordPoint& b1, const CoordPoint& b2, const CoordPoint& hit1, const CoordPoint& hit2,
        CoordPoint& end1, CoordPoint& end2);

private:
    AngDimSketchPB* m_pb = nullptr;
};

// Makes the tools controller build QLAngularDimensionTool for id 547.
void RegisterAngularDimensionTool();
