#pragma once

#include "app/tools/creation/QLDimensionTool.h"
#include "engine/dimensions/LineDimSketchPB.h"

#include <memory>

class CQLShape;

// The shape types the radial tools accept: the circle, the arcs and the ellipse.
CQLShape* FindCircularShapeAtPoint(Layer* layer, const CoordPoint& p);

// Dimensions a circle, ellipse or arc by its diameter (544) or radius (545): a click on the
// shape, then the leader and text follow the mouse until the next click.
class QLRadiusDimensionTool : public QLDimensionTool {
public:
    using QLDimensionTool::QLDimensionTool;
    ~QLRadiusDimensionTool() override;

    // Each kind has its own palette button.
    int64_t toolType() const override { return supportsToolId(toolId()) ? toolId() : 544; }
    bool supportsToolId(int64_t id) const override { return id == 544 || id == 545; }
    void activate() override;
    QString cursorStringForState(int32_t state) const override;

    bool doItsStuff(const ToolEvent& event) override;
    void setupLineDimSketcherBlockWithPoint(const CoordPoint& p);
    bool pickFirstPoint(const CoordPoint& p);
    bool checkEdgePoint(const CoordPoint& p);
    void updateFeedback();
    void updateMovedPointAndShowSize(const CoordPoint& p, quint64 modifiers);
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    RadDimSketchPB* pb() const { return m_pb.get(); }

private:
    void track(const CoordPoint& p, quint64 modifiers);

    std::unique_ptr<RadDimSketchPB> m_pb;
};

// Makes the tools controller build QLRadiusDimensionTool for its ids.
void RegisterRadiusDimensionTool();
