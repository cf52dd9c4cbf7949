#pragma once

#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

#include <QPointer>

#include "app/tools/creation/QLEndPointView.h"

// Draws Bezier curves anchor by anchor (-401), splines with smooth handles (-402) and closed
// freehand shapes (-404); each sketch runs inside one mouse-down.
class QLCurveTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;
    ~QLCurveTool() override;

    static constexpr uint64_t kMaxPoints = 64000000;

    bool supportsToolId(int64_t id) const override
    {
        return id == -404 || id == -402 || id == -401;
    }
    bool doItsStuff(const ToolEvent& event) override;

    bool sketchBezierWithStartPoint(const CoordPoint& start);
    bool sketchSplineWithStartPoint(const CoordPoint& start);
    bool sketchFreeHandWithStartPoint(const CoordPoint& start, bool closed, bool curveElement);
    void updateBezierSketcherBlock(LongBezSketchParamBlock* block, CoordPoint* point);
    void updateSplineSketcherBlock(LongBezSketchParamBlock* block, const CoordPoint& point);
    void updateFreeHandSketcherBlock(PolySketchBlock* block, const CoordPoint& point);
    // Bezier: the bounds of all points; spline: the bounds grown by the last segment only.
    void updateSketcherBlockExtents(LongBezSketchParamBlock* block);
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    // The freehand stroke fitted to a Bezier block (type 32).
    void bezierParamBlockFromPolygonParamBlock(
        const PolySketchBlock& polygon, LongBezSketchParamBlock* out);
    static bool isDeleteButtonKeyCode(quint16 keyCode) { return keyCode == 51 || keyCode == 117; }
    void setEraserCursorActive(bool active);
    bool performSnapRoutinesForPoint(CoordPoint* point, uint16_t snapControl,
        const ToolEvent* event, uint16_t snapToObjectType) override;
    void showEndPointViewForPosition(QPointF viewPoint);
    void removeEndPointView();
    void windowDidResignKey() override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    GenericSketcherBlock* feedpackParams() const { return m_feedpackParams; }
    void setFeedpackParams(GenericSketcherBlock* block) { m_feedpackParams = block; }
    QLEndPointView* endPointView() const { return m_endPointView.data(); }
    // Points converted into the freehand preview since its last rebuild (for tests).
    const PolygonPreview& freehandPreview() const { return m_freehandPreview; }

protected:
    // The common pen, pen style and fill of a new sketch.
    void fillSketchAttributes(AdvancedGenericSketcherBlock* block, bool centredPen, int fill);
    bool commit(CQLShape* shape);
    void updateCloseIndicator(const CoordPoint& point);

private:
    GenericSketcherBlock* m_feedpackParams = nullptr;
    QPointer<QLEndPointView> m_endPointView;
    PolygonPreview m_freehandPreview;
    GrowingBounds m_extents;
    float m_t3 = 3;
    CoordRect m_startBox;
};

// The open freehand modes (40): a line (-403) or a curve fitted through the stroke (-405).
class QLOpenFreeHandCurveTool : public QLCurveTool {
public:
    using QLCurveTool::QLCurveTool;

    int64_t toolType() const override { return 40; }
    bool supportsToolId(int64_t id) const override { return id == -405 || id == -403; }
};

void RegisterCurveTools();
