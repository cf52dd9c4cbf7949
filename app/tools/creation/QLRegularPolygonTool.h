#pragma once

#include "app/tools/framework/QLOptionFlagHandlingModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

#include <QString>

// The regular polygon and star tools' record: a polygon block with what the vertices were
// computed from.
struct RegularPolygonSketchBlock : PolySketchBlock {
    CoordPoint fAnchor; // the mouse-down point
    CoordPoint fLastPoint; // the point of the last computation
    int32_t fLastMethod = 0;
    int16_t fComputed = 0;
    int16_t fToolId = 0;
    int16_t fVertexCount = 0;
};

// The quotient of two values as a 2.30 fixed-point fraction: both operands scaled by 2^30 and
// truncated, the quotient truncated; saturated when the divisor is 0.
double FracDivQuotient(double numerator, double denominator);

// Draws regular polygons (44: -443 a vertex at the dragged point, -441 the middle of a side
// there), added as a group holding the closed polygon. Option draws from the centre.
class QLRegularPolygonTool : public QLOptionFlagHandlingModalMouseSketcherTool {
public:
    using QLOptionFlagHandlingModalMouseSketcherTool::QLOptionFlagHandlingModalMouseSketcherTool;

    static constexpr float kAlignTolerance = 66.0f / 65536.0f;

    int64_t toolType() const override { return 44; }
    bool supportsToolId(int64_t id) const override { return id == -443 || id == -441; }
    // The setting (sides, or star points), never below 3.
    virtual int16_t numberOfVertexes() const;
    virtual QString doubleClickCreationShapeName() const;

    bool doItsStuff(const ToolEvent& event) override;
    virtual void setupSketcher(
        RegularPolygonSketchBlock* block, const CoordPoint& first, const CoordPoint& next);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void updateFeedbackForSketcherBlock(GenericSketcherBlock* block) override;
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;
    bool setupSketcherBlockForRegularPolygonCreationViaDoubleClick(
        RegularPolygonSketchBlock* block, const CoordPoint& first, CoordPoint* size);
    void regularPolygonSave(RegularPolygonSketchBlock* block, const CoordPoint& size);
    // The pen margin at sharp corners, in layer units.
    virtual float additionalRefreshInsetForSketch(const RegularPolygonSketchBlock* block) const;
    // The area the sketch covers: its polygon grown by that margin, with the dragged rectangle.
    CoordRect extentForSketch(const RegularPolygonSketchBlock* block) const;

    // Fills a block as a mouse-down at the anchor would.
    void setupBlock(RegularPolygonSketchBlock* block, const CoordPoint& anchor, bool option);

    RegularPolygonSketchBlock* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(RegularPolygonSketchBlock* block) { m_feedbackParams = block; }
    bool creatingObjectViaDoubleClick() const { return m_creatingObjectViaDoubleClick; }
    void setCreatingObjectViaDoubleClick(bool on) { m_creatingObjectViaDoubleClick = on; }

private:
    RegularPolygonSketchBlock* m_feedbackParams = nullptr;
    bool m_creatingObjectViaDoubleClick = false;
};

// The star tool (46): 2n vertices alternating between the outer and the inner radius.
class QLAdvancedShapesTool : public QLRegularPolygonTool {
public:
    using QLRegularPolygonTool::QLRegularPolygonTool;

    int64_t toolType() const override { return 46; }
    bool supportsToolId(int64_t id) const override { return id == 46; }
    int16_t numberOfVertexes() const override;
    QString doubleClickCreationShapeName() const override;
    void setupSketcher(
        RegularPolygonSketchBlock* block, const CoordPoint& first, const CoordPoint& next) override;
    float additionalRefreshInsetForSketch(const RegularPolygonSketchBlock* block) const override;
    // The inner radius over the outer one for n points at percentage p.
    static double innerRatio(int n, int percentage);
};

void RegisterRegularPolygonTools();
