#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

#include <vector>

class CDocument;
class CQLWall;

// The document's parallel-line width (1/254 inch, taken as 0 outside 0 to 4095) in units of
// the layer: pixels at the launch-time screen resolution, divided by the layer's drawing scale.
double ParallelWidthInLayerUnits(CDocument* document, Layer* layer);

// Draws walls along a clicked centre line (43): a single segment (-431), an open polyline
// (-432) or a closed polygon (-433).
class QLParallelLineTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    static constexpr int64_t kMaxCentrePoints = 64000000;

    int64_t toolType() const override { return 43; }
    bool supportsToolId(int64_t id) const override { return id >= -435 && id <= -431; }
    bool doItsStuff(const ToolEvent& event) override;
    bool doParallelLine(const ToolEvent& event, int lineType, bool closed);
    void setupParamBlock(ParallelLineSketchBlock* block, const CoordPoint& start);
    // The sketch loop; answers whether the mouse moved.
    bool doPolySketch(
        const ToolEvent& event, int lineType, bool closed, ParallelLineSketchBlock* block);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    // The constrained point is written back.
    void updateParallelBlock(ParallelLineSketchBlock* block, CoordPoint* point);
    // Mitres the offset edges at the last corner.
    void polyPermFixCorner(ParallelLineSketchBlock* block);
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;

    // Extrusion: a strip drawn out of an edge of a line, polygon or rectangle, merged into it;
    // a wall is extended with the sketched segments instead.
    bool doExtrudeParallelLine(const ToolEvent& event, int lineType);
    void extrusionFirstSegmentConstraint(CoordPoint* point, ParallelLineSketchBlock* block);
    // The strip merged with the picked shape into the block's temporary shapes.
    void buildExtrusionShapes(ParallelLineSketchBlock* block);
    CQLShape* makeExtrusionLine(bool second, ParallelLineSketchBlock* block);
    CQLShape* makeExtrusionPolygon(
        const std::vector<CoordPoint>& points, bool closed, ParallelLineSketchBlock* block);
    // Replaces the picked shape by the strip shapes through one "Extrude".
    bool commitExtrusionReplacement(ParallelLineSketchBlock* block);
    // Whether an unlocked, ungrouped wall edge lies at the point; remembers that wall as the
    // one to join unless it is the picked wall and the sketch is still within its width.
    bool testPointOnWall(const CoordPoint& point, ParallelLineSketchBlock* block);
    // Extends the picked wall with the sketch (joined to the end wall) through one "Extrude".
    bool commitWallExtrusion(ParallelLineSketchBlock* block);
    CQLWall* endWall() const { return m_endWall; }
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    ParallelLineSketchBlock* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(ParallelLineSketchBlock* block) { m_feedbackParams = block; }

private:
    // A wall through centre-line points 0 to last, without repeated points.
    CQLShape* makeWall(ParallelLineSketchBlock* block, int64_t last, bool closed);

    ParallelLineSketchBlock* m_feedbackParams = nullptr;
    CQLWall* m_endWall = nullptr;
};

void RegisterParallelLineTool();
