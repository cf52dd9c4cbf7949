#pragma once

#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

// Draws polygons vertex by vertex inside one mouse-down: the open polyline (-392) and the
// closed polygon (-391). A double click or a click on the last vertex ends the sketch, a click
// on the start vertex closes it, Delete removes the last vertex.
class QLPolylineTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    bool supportsToolId(int64_t id) const override { return id == -392 || id == -391; }
    bool doItsStuff(const ToolEvent& event) override;

    void setupPolylineSketcher(PolySketchBlock* block, const CoordPoint& start);
    void addPointToSketcher(const CoordPoint& point);
    void removePointFromSketcher(uint64_t index);
    // Applies the angle constraint and the Option grid snap; the point is moved in place.
    void updateBlockAndShowSizeForPoint(CoordPoint* point);
    void updateFeedback();
    void invalidateOverlayViewRect(const CoordRect& rect);
    bool createPolygonShape();
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;
    // The vertex hit tolerance in layer units: 3 pixels, or half the pen's device width.
    float hitTolerance() const;

    PolySketchBlock* pb() const { return m_pb; }
    void setPb(PolySketchBlock* block) { m_pb = block; }
    const PolygonPreview& preview() const { return m_preview; }

private:
    PolySketchBlock* m_pb = nullptr;
    PolygonPreview m_preview;
};

void RegisterPolylineTool();
