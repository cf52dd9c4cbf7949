#pragma once

#include "app/tools/framework/QLFrameSelectingTool.h"
#include "app/tools/framework/Snapping.h"
#include "engine/actions/TestPtInAuxiliaryHandleAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/geometry/CPoint.h"
#include "engine/geometry/CRect.h"
#include "engine/shapes/SketcherBlocks.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <optional>

class CQLShape;
class Layer;
class QLDraggAndDropProvider;
class QLShowSizePalette;

// The record of one move gesture.
struct DragFeedbackParams {
    CoordPoint fOffset; // model units; (0, 0) no move
    CRect fExtent; // surface rectangle around the moved selection
    CQLShape* fDragShape = nullptr;
    CoordPoint fCurrent;
    CoordPoint fStart;
    int32_t fAxis = 0; // 0 none, 1 vertical only, -1 horizontal only
};

// Which coordinate the last single-point snap took from smart snapping or guides.
struct SpecialSnapFlags {
    int32_t v = 0;
    int32_t h = 0;
};

// The selection tool: a press acts on an auxiliary handle, resizes by a handle, drags the
// selection, draws a selection rectangle or selects by clicking, in that order.
class QtGraphicsContext;

class QLArrowTool : public QLFrameSelectingTool {
public:
    using QLFrameSelectingTool::QLFrameSelectingTool;
    ~QLArrowTool() override;

    int64_t toolType() const override { return toolId() == -512 || toolId() == -511 ? 51 : 30; }
    bool supportsToolId(int64_t id) const override { return id == 30 || id == -512 || id == -511; }
    void setToolId(int64_t id) override;
    unsigned cursorMode() const override { return m_useCrosshair ? 1 : 0; }
    Cursor currentCursorForFlagModifiers(quint64 flags) override;

    bool canDoItsStuff(const ToolEvent& event) override;
    bool allowSnappingForEvent(const ToolEvent& event) const override;
    bool allowMovingForEvent(const ToolEvent& event) const;
    bool allowResizingForEvent(const ToolEvent& event) const;
    bool allowDraggingForEvent(const ToolEvent& event) const;
    bool allowDuplicateForEvent(const ToolEvent& event) const;
    static bool leftMouseButtonPressed();

    bool doItsStuff(const ToolEvent& event) override;
    bool selectWithEvent(const ToolEvent& event, bool* oneMoreTime);
    bool selectWithEventOnLayer(const ToolEvent& event, Layer* layer, bool* oneMoreTime);
    bool checkShapeSelectForLayer(
        Layer* layer, const CoordPoint& hitPoint, TestOnShapeQuery* query, bool* stateChange);
    bool existSelectedShapesLoopForStartPoint(
        const CoordPoint& startPoint, TestOnShapeQuery* query, bool* oneMoreTime);
    void couldDeselect();
    bool auxiliaryHandleActionWithEvent(const ToolEvent& event, const CoordPoint& startPoint);

    bool resizerWithStartPoint(const CoordPoint& startPoint);
    bool doDraggerWithStartPoint(const CoordPoint& startPoint);
    bool tryToDragWithTestShapeQuery(TestOnShapeQuery* query);
    bool dragSketcherWithStartPoint(
        const CoordPoint& startPoint, DragFeedbackParams* params, CQLShape* dragShape);
    bool resizeSketcherWithStartPoint(const CoordPoint& startPoint, ResizeFeedbackParams* params);
    void updateDragFeedbackForPoint(
        const CoordPoint& point, DragFeedbackParams* params, const CoordPoint& offset);
    void updateResizeFeedbackForPoint(const CoordPoint& point, const CoordPoint& anchor,
        quint64 modifiers, ResizeFeedbackParams* params);
    void invalidateOverlayViewRectForDragParams(DragFeedbackParams* params);
    void invalidateOverlayViewRectForSelectionRect(const CoordRect& rect);
    void prepareForStartDraggingWithHandle(CQLShape* shape);
    void commitForEndDraggingWithHandle(CQLShape* shape);
    void showCannotMoveAlert();

    bool performSnapRoutinesForPoint(CoordPoint* point, uint16_t snapControl,
        const ToolEvent* event, uint16_t snapToObjectType) override;
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void overlayViewDrawRect(QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;
    bool allowClickToStartShape() const override { return m_allowClickToStartShape; }

    void* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(void* params) { m_feedbackParams = params; }
    unsigned mode() const { return m_mode; }
    void setMode(unsigned mode) { m_mode = mode; }
    bool useCrosshair() const { return m_useCrosshair; }
    void setUseCrosshair(bool use);
    void setAllowClickToStartShape(bool allow) { m_allowClickToStartShape = allow; }
    AuxiliaryHandleQueryParams* auxiliaryHandleQueryParams() const { return m_auxiliary.get(); }
    void setAuxiliaryHandleQueryParams(AuxiliaryHandleQueryParams* params);
    SpecialSnapFlags specialSnapFlags() const { return m_specialSnapFlags; }
    void setSpecialSnapFlags(SpecialSnapFlags flags) { m_specialSnapFlags = flags; }
    // On by default: the move preview moves a picture of the selection. Off, it draws the
    // selection at every offset; once the mouse rests, it looks the same either way.
    static void setDrawsDragPicture(bool on);
    // How many times the move preview has drawn the selection, since the program started.
    static int dragSelectionDrawings();
    // How long a drag waits for the mouse before it counts as resting (0.15 s unless set).
    static double dragRestSeconds();
    static void setDragRestSeconds(double seconds);

private:
    CoordPoint layerPointForEvent(const ToolEvent& event, Layer* layer) const;
    bool rectangleSelection(Layer* layer, const CoordRect& rect);
    bool snapDraggedSelection(CoordPoint* point, uint16_t snapControl, const ToolEvent* event,
        uint16_t snapToObjectType);
    void recordSpecialSnapFlags(const CoordPoint& unsnapped, const CoordPoint& snapped,
        uint16_t snapControl, bool control);
    // The move preview from the picture of the moving selection, drawn again when the move
    // leaves what it holds; false when the picture cannot show this offset as drawing would.
    bool drawDragPicture(QLOverlayView* view, const QRectF& rect, QtGraphicsContext& context,
        QPointF translation, float zoom, float scale);

    void* m_feedbackParams = nullptr;
    unsigned m_mode = 0;
    bool m_useCrosshair = false;
    bool m_allowClickToStartShape = false;
    std::unique_ptr<AuxiliaryHandleQueryParams> m_auxiliary;
    SpecialSnapFlags m_specialSnapFlags;
    CoordRect m_dragBounds; // the selection's extent as a move starts
    // What the smart snap of the moving selection reads of the shapes, while a move lasts.
    std::unique_ptr<RectSnapTable> m_dragSnapTable;
    // The moving selection as the preview draws it, over part of the overlay: drawn once at
    // one offset, it shows every offset a whole number of pixels away by moving the picture,
    // and others moved to the nearest pixel until the mouse rests.
    struct DragPicture {
        QImage image;
        QRect rect; // the overlay's part it holds, at the translation it was drawn with
        QPointF translation;
        float zoom = 0;
        float scale = 0;
        qreal ratio = 0;
    };
    std::optional<DragPicture> m_dragPicture;
    bool m_dragPictureAtRest = false; // the mouse rests: only a whole-pixel move is shown
    // The drag-out under way, until its completion clears it.
    std::shared_ptr<std::shared_ptr<QLDraggAndDropProvider>> m_dragOutProvider;
};

// The new resize feedback record for a shape's type.
std::unique_ptr<ResizeFeedbackParams> MakeResizeFeedbackParams(CQLShape* shape);

// Hands what a shape reports during a resize to the palette call of its kind.
void ForwardResizeReport(QLShowSizePalette& palette, const CoordPoint& location, CQLShape* shape,
    const ResizeFeedbackReport& report);

// Makes the tools controller build QLArrowTool for its ids.
void RegisterArrowTool();
