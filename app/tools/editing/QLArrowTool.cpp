/*
 * Handles the presses that select, move, copy, resize or drag out shapes. A press goes through
 * selectWithEvent in up to two passes: the first tries handles, resizing, dragging and shape
 * selection, the second a selection frame or a deselecting click. Resizing and moving run a modal
 * mouse loop that changes only a feedback record; the document is changed by an undoable command
 * after the loop. Meanwhile m_feedbackParams points at that record and m_mode tells
 * overlayViewDrawRect its type: 0 selection frame, 1 resize, 2 move. Both must be set before the
 * overlay is created.
 */
#include "app/tools/editing/QLArrowTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/framework/QLOverlayView.h"
#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDraggAndDropProvider.h"
#include "engine/actions/CalcSelExtentsExactGroupExtentAction.h"
#include "engine/actions/CalcSelExtentsMatchIncludeAction.h"
#include "engine/actions/CalcSelExtentsMatchIntersectAction.h"
#include "engine/actions/DrawForDragAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/actions/LayerActions.h"
#include "engine/actions/OptRectSelectionAction.h"
#include "engine/actions/PointSelectionAction.h"
#include "engine/actions/RectSelectionAction.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/TestPtInHandleAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/imaging/AlphaPremultipliedZoomedTransformedScaledQuartzIS.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLProtoArcShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/ResizeFeedbackRecords.h"
#include "engine/undo/AuxiliaryHandleActionUndoIndo.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeActiveLayerUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/DuplicateCommand.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "engine/undo/ResizeUndoInfo.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/graphics/WindowGraphicsContext.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

// The move of a drag whose pointer has left the visible drawing (on its way to another panel
// or window, or scrolling the drawing along), stopped where the dragged shapes would leave
// the drawing's pages; shapes already past an edge go no further out. Inside the visible
// drawing the move is the pointer's.
CoordPoint KeptInDrawing(CoordPoint offset, const CoordPoint& pointer, const CoordRect& shapes,
    DocumentFrame* frame)
{
    if (!frame || PtInCoordRect(pointer, frame->GetVisibleRectInLayerUnits()))
        return offset;
    const CoordRect drawing = frame->GetZoomedExtentInLayerUnits();
    // The range includes 0 in all cases, which also keeps std::clamp's lower bound at or below its
    // upper one. On a drawing from 0 to 1000, shapes at 900 to 950 dragged by 200 move 50; shapes
    // at -20 to 30 have a lower limit of min(0, 20) = 0 and go no further left.
    const auto keep = [](float d, float low, float high, float shapesLow, float shapesHigh) {
        return std::clamp(d, std::min(0.0f, low - shapesLow), std::max(0.0f, high - shapesHigh));
    };
    offset.h = keep(offset.h, drawing.left, drawing.right, shapes.left, shapes.right);
    offset.v = keep(offset.v, drawing.top, drawing.bottom, shapes.top, shapes.bottom);
    return offset;
}

// performSnapRoutinesForPoint takes either of these two bits as a request to snap the dragged
// selection as a whole. The 207 passed by the move loop contains both (128 + 64 + 15); the 63
// passed by the resize loop contains neither.
constexpr uint16_t kDragSmartSnapBit = 0x40;
constexpr uint16_t kDragGuidesBit = 0x80;
constexpr uint8_t kNoResizeHandleBit = 0x10;

bool Has(quint64 flags, quint64 bit)
{
    return (flags & bit) != 0;
}

void Perform(CDocument* document, BaseUndoInfo* record)
{
    if (CUndoManager* undo = DocumentUndoManager(document)) {
        undo->PerformUndoInfo(record);
    } else {
        // Without a document undo manager the change is still carried out, but through a manager
        // that ends with this call, so it cannot be undone afterwards.
        CUndoManager none;
        none.PerformUndoInfo(record);
    }
}

CQLShape* TopOwner(CQLShape* shape)
{
    // The outermost group of a shape, the shape itself when it is in no group, and null for null.
    CQLShape* top = shape ? shape->GetTopOwner() : nullptr;
    return top ? top : shape;
}

void PrepareQuery(TestOnShapeQuery* query, const CoordPoint& point)
{
    query->fHitShape = nullptr;
    query->fShapeBehind = nullptr;
    query->fFlag = 0;
    query->fPoint = point;
    query->fTypes = nullptr;
    query->fTypeCount = 0;
}

void HitTest(Layer* layer, TestOnShapeQuery* query, const CoordPoint& point)
{
    PrepareQuery(query, point);
    TestPtOnShapeAction test(layer, query);
    test.ApplyToLayer(false);
}

// Applies a click selection to one shape (the action toggles it).
void PointSelect(Layer* layer, TestOnShapeQuery* query, CQLShape* shape)
{
    if (!shape)
        return;
    SelectionOnlyChange only;
    PointSelectionAction select(PointSelectionAction::kClickCommand, layer, query);
    select.FilterAndApply(shape);
}

void ReportToPalette(void* userData, const ResizeFeedbackReport& report)
{
    auto* context = static_cast<ResizeFeedbackParams*>(userData);
    // fLocation is set only while updateResizeFeedbackForPoint reports to the palette, so a
    // callback that arrives during plain drawing is dropped here.
    if (!context || !context->fLocation)
        return;
    ForwardResizeReport(
        QLShowSizePalette::sharedPalette(), *context->fLocation, context->fShape, report);
}

} // namespace

QLArrowTool::~QLArrowTool() = default;

void QLArrowTool::setToolId(int64_t id)
{
    QLFrameSelectingTool::setToolId(id);
    // These ids are the two marquee tools: they skip handles and dragging, and -511 also takes
    // shapes that the frame only intersects.
    setUseCrosshair(id == -512 || id == -511);
}

Cursor QLArrowTool::currentCursorForFlagModifiers(quint64)
{
    return Cursor::arrow();
}

void QLArrowTool::setUseCrosshair(bool use)
{
    // The early return keeps enable and disable calls in pairs when the same value is set twice.
    if (use == m_useCrosshair)
        return;
    m_useCrosshair = use;
    if (use)
        enableCrossHairForMouseMovements();
    else
        disableCrossHairForMouseMovements();
}

void QLArrowTool::setAuxiliaryHandleQueryParams(AuxiliaryHandleQueryParams* params)
{
    // The tool takes ownership of params. Handing in the pointer already held must do nothing,
    // because reset would delete the object and then keep its address.
    if (params == m_auxiliary.get())
        return;
    m_auxiliary.reset(params);
}

bool QLArrowTool::canDoItsStuff(const ToolEvent& event)
{
    // Control with Option is the click that also looks for shapes on other layers; see
    // selectWithEvent.
    return QLFrameSelectingTool::canDoItsStuff(event)
        || (event.hasControlModifier() && event.hasOptionModifier());
}

bool QLArrowTool::allowSnappingForEvent(const ToolEvent& event) const
{
    return QLFrameSelectingTool::allowSnappingForEvent(event)
        || (event.hasCommandModifier() && event.hasOptionModifier());
}

bool QLArrowTool::allowMovingForEvent(const ToolEvent& event) const
{
    // The tests from here to allowDuplicateForEvent split up the modifiers of a press. Option
    // alone copies, Command alone drags the selection out as data, and Command with Option moves,
    // with snapping but without resizing. This one is false only for Option alone.
    return !event.hasOptionModifier() || event.hasCommandModifier();
}

bool QLArrowTool::allowResizingForEvent(const ToolEvent& event) const
{
    return !event.hasCommandModifier() || !event.hasOptionModifier();
}

bool QLArrowTool::allowDraggingForEvent(const ToolEvent& event) const
{
    return event.hasCommandModifier() && !event.hasOptionModifier();
}

bool QLArrowTool::allowDuplicateForEvent(const ToolEvent& event) const
{
    return event.hasOptionModifier() && !event.hasCommandModifier();
}

bool QLArrowTool::leftMouseButtonPressed()
{
    // Bit 0 is the left button. It may have been released before a drag gets going, in which case
    // resizing and moving are not begun.
    return AppKitServices::eventSource().pressedMouseButtons() & 1;
}

CoordPoint QLArrowTool::layerPointForEvent(const ToolEvent& event, Layer* layer) const
{
    QLDocumentScreenView* v = view();
    const QPointF p = v ? v->convertPointFromEvent(event) : event.locationInWindow();
    // Rounded to a whole surface pixel before the conversion to model units; CPoint takes the
    // vertical value first. Without a layer the pixel itself is returned as the point.
    const CPoint pixel(RoundToSurface(float(p.y())), RoundToSurface(float(p.x())));
    return layer ? layer->SurfaceToModelPoint(pixel) : CoordPoint(pixel);
}

// --- Mouse-down and the passes

bool QLArrowTool::doItsStuff(const ToolEvent& event)
{
    // Keeps the tool alive through the modal loops below, in case its owner lets go of it
    // meanwhile.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    QLFrameSelectingTool::doItsStuff(event);
    bool oneMoreTime = false;
    // The second pass runs only if the first did nothing and asked for it. selectWithEventOnLayer
    // tells the passes apart by the value oneMoreTime has on entry: false in the first, true in
    // the second.
    bool result = selectWithEvent(event, &oneMoreTime);
    if (!result && oneMoreTime)
        result = selectWithEvent(event, &oneMoreTime);
    return result;
}

bool QLArrowTool::selectWithEvent(const ToolEvent& event, bool* oneMoreTime)
{
    Layer* active = activeLayer();
    if (!active || !oneMoreTime)
        return false;
    // Each layer gets a fresh copy of the incoming value, because selectWithEventOnLayer writes to
    // it; one layer's answer would otherwise put the next one in the wrong pass. The answers are
    // then combined with or.
    const bool incoming = *oneMoreTime;
    bool flag = incoming;
    bool result = selectWithEventOnLayer(event, active, &flag);
    bool out = flag;
    if (!result && initialEventHasControlModifier() && initialEventHasOptionModifier()) {
        CDocument* document = active->GetDocument();
        for (Layer* layer = document ? document->GetFirstLayer() : nullptr; layer;
             layer = layer->fNext) {
            // The active layer was tried above, and hidden layers are not searched.
            if (layer == active || !(layer->GetFlags() & Layer::kVisibleFlag))
                continue;
            bool copy = incoming;
            const bool selected = selectWithEventOnLayer(event, layer, &copy);
            out = out || copy;
            if (selected) {
                // Activating a layer clears its selection: the click's selection is put back.
                ShapeArray chosen;
                AppendShapeArray(&layer->GetSelection(), &chosen);
                Perform(document, new ChangeActiveLayerUndoInfo(document, layer));
                if (document->GetActiveLayer() == layer && !layer->HasSelection())
                    layer->SelectShapes(&chosen, true);
                result = true;
                break;
            }
        }
    }
    *oneMoreTime = out;
    return result;
}

bool QLArrowTool::selectWithEventOnLayer(const ToolEvent& event, Layer* layer, bool* oneMoreTime)
{
    const CoordPoint point = layerPointForEvent(event, layer);
    const bool marquee = toolId() == -512 || toolId() == -511;
    if (marquee) {
        m_allowClickToStartShape = !*oneMoreTime;
    } else {
        // Handles, resizing and dragging work on the active layer's selection.
        if (layer == activeLayer() && layer->HasSelection() && !*oneMoreTime) {
            // The order decides overlaps: an auxiliary handle wins over a resize handle, and both
            // win over dragging the shape underneath.
            if (auxiliaryHandleActionWithEvent(event, point) || resizerWithStartPoint(point)
                || doDraggerWithStartPoint(point))
                return true;
        }
        m_allowClickToStartShape = false;
    }
    CoordRect rect;
    // False means that no frame was drawn, and the code below decides what the click does.
    const bool drawn = frameSelectWithFirstPoint(point, false, *oneMoreTime ? 0 : 0.1, &rect);
    if (drawn)
        return rectangleSelection(layer, rect);
    // Second pass without a frame: a click with nothing to act on, which clears the selection
    // unless Shift was held.
    if (*oneMoreTime) {
        if (!initialEventHasShiftModifier() && layer->HasSelection()) {
            SelectionOnlyChange only;
            layer->DeselectAll();
            return true;
        }
        return false;
    }
    if (marquee) {
        *oneMoreTime = true;
        return false;
    }
    *oneMoreTime = false;
    TestOnShapeQuery query;
    if (layer->HasSelection()) {
        if (existSelectedShapesLoopForStartPoint(point, &query, oneMoreTime))
            return true;
        // Reached when the click hit nothing, or hit a selection that offers nothing to switch to.
        // The controller may use the click itself, which cancels the second pass; the shape it is
        // given is null when nothing was hit.
        if (auto* controller = dynamic_cast<QLToolsController*>(delegate())) {
            if (controller->arrowToolDidHitPreviouslySelectedShape(
                    this, query.fHitShape, initialEvent())) {
                *oneMoreTime = false;
                return true;
            }
        }
        return false;
    }
    bool stateChange = false;
    // A click that starts no drag still counts as handled when it changed the selection.
    if (checkShapeSelectForLayer(layer, point, &query, &stateChange))
        return tryToDragWithTestShapeQuery(&query) || stateChange;
    *oneMoreTime = true;
    return false;
}

bool QLArrowTool::rectangleSelection(Layer* layer, const CoordRect& rect)
{
    SelectionOnlyChange only;
    const bool touching = initialEventHasOptionModifier() || toolId() == -511;
    // Measured before the selection is changed: a result equal to the default rectangle is taken
    // to mean that no shape matched, and then a frame drawn with Shift leaves the selection as it
    // was.
    CoordRect measured;
    if (touching) {
        CalcSelExtentsMatchIntersectAction measure(layer, rect, 1);
        measure.ApplyToLayer(true);
        measured = measure.fRect;
    } else {
        CalcSelExtentsMatchIncludeAction measure(layer, rect);
        measure.ApplyToLayer(true);
        measured = measure.fRect;
    }
    if (measured == CoordRect()) {
        if (!initialEventHasShiftModifier() && layer->HasSelection()) {
            layer->DeselectAll();
            return true;
        }
        return false;
    }
    if (!initialEventHasShiftModifier())
        layer->DeselectAll();
    if (touching) {
        OptRectSelectionAction select(layer, rect);
        select.ApplyToLayer(true);
    } else {
        RectSelectionAction select(layer, rect);
        select.ApplyToLayer(true);
    }
    return true;
}

void QLArrowTool::couldDeselect()
{
    if (initialEventHasShiftModifier())
        return;
    SelectionOnlyChange only;
    if (Layer* layer = activeLayer())
        layer->DeselectAll();
}

bool QLArrowTool::checkShapeSelectForLayer(
    Layer* layer, const CoordPoint& hitPoint, TestOnShapeQuery* query, bool* stateChange)
{
    *stateChange = false;
    HitTest(layer, query, hitPoint);
    if (!query->fHitShape)
        return false;
    CQLShape* owner = TopOwner(query->fHitShape);
    // Already selected: reported as a hit without stateChange, because PointSelect would toggle it
    // off.
    if (owner->IsSelected())
        return true;
    SelectionOnlyChange only;
    // Clearing comes first, since without Shift the clicked shape must be the only one selected in
    // the end.
    if (!initialEventHasShiftModifier())
        layer->DeselectAll();
    // The drag that follows works with the outermost group, not with the member that was hit.
    query->fHitShape = owner;
    PointSelect(layer, query, owner);
    *stateChange = true;
    return true;
}

bool QLArrowTool::existSelectedShapesLoopForStartPoint(
    const CoordPoint& startPoint, TestOnShapeQuery* query, bool* oneMoreTime)
{
    Layer* layer = activeLayer();
    if (!layer)
        return false;
    HitTest(layer, query, startPoint);
    if (!query->fHitShape) {
        *oneMoreTime = true;
        return false;
    }
    CQLShape* p = TopOwner(query->fHitShape);
    CQLShape* q = TopOwner(query->fShapeBehind);
    const bool pSelected = p && p->IsSelected();
    const bool qSelected = q && q->IsSelected();
    // Neither is selected: the front shape replaces the selection, or joins it with Shift, and can
    // be dragged in the same press. The result is true whether or not a drag follows, as the
    // selection has changed.
    if (!pSelected && !qSelected) {
        couldDeselect();
        PointSelect(layer, query, p);
        return tryToDragWithTestShapeQuery(query) || true;
    }
    // With Shift the front shape is just toggled: added when unselected, taken out when selected.
    if (initialEventHasShiftModifier()) {
        PointSelect(layer, query, p);
        return true;
    }
    // Nothing to switch to; the caller then offers the click to the controller.
    if (!p || !q || (pSelected && qSelected))
        return false;
    // Exactly one of the two is selected, so the click switches from one to the other: with the
    // front shape selected, only the one behind it is selected afterwards.
    CQLShape* selected = pSelected ? p : q;
    CQLShape* other = pSelected ? q : p;
    PointSelect(layer, query, selected);
    TestOnShapeQuery again;
    HitTest(layer, &again, startPoint);
    if (!again.fHitShape)
        return false;
    couldDeselect();
    PointSelect(layer, query, other);
    return true;
}

bool QLArrowTool::auxiliaryHandleActionWithEvent(const ToolEvent& event, const CoordPoint& startPoint)
{
    Layer* layer = activeLayer();
    if (event.clickCount() == 2 && m_auxiliary) {
        // The shape kept from the first click may be gone: act only when the same handle of
        // the same selected shape is still under the pointer.
        AuxiliaryHandleQueryParams now;
        now.fPoint = startPoint;
        if (layer && layer->HasSelection()) {
            TestPtInAuxiliaryHandleAction test(layer, &now);
            test.ApplyToSelection();
        }
        // m_auxiliary is read here and must be cleared only afterwards. A true result also implies
        // that layer is not null, since now.fShape is filled only inside the layer check.
        const bool same = now.fShape && now.fShape == m_auxiliary->fShape
            && now.fHandleIndex == m_auxiliary->fHandleIndex && now.fShape->IsSelected();
        setAuxiliaryHandleQueryParams(nullptr);
        if (same) {
            Perform(layer->GetDocument(), new AuxiliaryHandleActionUndoIndo(now.fShape, now.fHandleIndex));
            return true;
        }
    }
    // A double-click that did not match goes on here as if it were a first click.
    if (!layer || !layer->HasSelection())
        return false;
    auto record = std::make_unique<AuxiliaryHandleQueryParams>();
    record->fPoint = startPoint;
    TestPtInAuxiliaryHandleAction test(layer, record.get());
    test.ApplyToSelection();
    if (!record->fShape || record->fHandleIndex < 0) {
        setAuxiliaryHandleQueryParams(nullptr);
        return false;
    }
    // The controller gets the first say; when it takes the handle, record is freed on return and
    // m_auxiliary keeps the value it had.
    if (auto* controller = dynamic_cast<QLToolsController*>(delegate())) {
        if (controller->arrowToolDidHitAuxiliaryHandle(
                this, record->fHandleIndex, record->fShape, layer, event))
            return true;
    }
    // Ownership passes to the tool, which keeps the record for a possible second click.
    setAuxiliaryHandleQueryParams(record.release());
    return true;
}

// --- Resize

std::unique_ptr<ResizeFeedbackParams> MakeResizeFeedbackParams(CQLShape* shape)
{
    // The record class chosen here is what resizerWithStartPoint later recognises by dynamic_cast.
    const int32_t type = shape ? shape->fShapeType : 0;
    std::unique_ptr<ResizeFeedbackParams> record;
    if (type == CQLProtoArcShape::kCircularArc || type == CQLProtoArcShape::kEllipticalArc) {
        record = std::make_unique<ResizeFeedbackParamsProtoArc>();
    } else if (type == 32) {
        record = std::make_unique<ResizeFeedbackParamsBezier>();
    } else if (IsGroupOrMetaPoly(type)) {
        auto group = std::make_unique<ResizeFeedbackParamsGroup>();
        // The extent is taken before the resize starts, and only for a group whose surface manager
        // is a Layer.
        if (Layer* layer = dynamic_cast<Layer*>(shape->fSurfaceManager)) {
            CalcSelExtentsExactGroupExtentAction measure(layer, shape);
            measure.FilterAndApply(shape);
            group->fGroupExtent = measure.fRect;
        }
        record = std::move(group);
    } else {
        record = std::make_unique<ResizeFeedbackParams>();
    }
    record->fShape = shape;
    return record;
}

void ForwardResizeReport(QLShowSizePalette& palette, const CoordPoint& location, CQLShape* shape,
    const ResizeFeedbackReport& r)
{
    const int32_t type = shape ? shape->fShapeType : r.fKind;
    // Entries past the reported counts read as a default point or 0, so short reports can be
    // passed on without a test in each case.
    const auto point = [&](uint32_t i) { return i < r.fPointCount ? r.fPoints[i] : CoordPoint(); };
    const auto value = [&](uint32_t i) { return i < r.fValueCount ? float(r.fValues[i]) : 0.0f; };
    switch (type) {
    case 1:
        palette.showLineSizeForLocation(location, point(0), point(1));
        return;
    case 10:
    case 24:
        palette.showRectSizeForLocation(location, value(0), value(1));
        return;
    case 20:
        palette.showCircleSizeForLocation(location, int(value(0)), point(0), point(1));
        return;
    case CQLProtoArcShape::kCircularArc:
    case CQLProtoArcShape::kEllipticalArc:
        if (r.fValueCount == 3)
            palette.showArc2SizeForLocation(location, value(0), value(2));
        else
            palette.showArc1SizeForLocation(location, type, value(0), value(1), 0, false);
        return;
    case CQLProtoArcShape::kThreePointArc:
        // A report with a single value passes it twice: 25 alone gives 25, 0 and 25.
        palette.showArc1SizeForLocation(location, type, value(0), value(1),
            r.fValueCount == 1 ? value(0) : value(2), true);
        return;
    default:
        break;
    }
    // For the other types the form of the report decides: four values without points first, then
    // points, with missing ones filled in as default points, and at last the location alone.
    if (r.fValueCount == 4 && r.fPointCount == 0) {
        palette.showRoundedRectSizeForLocation(
            location, r.fKind, value(0), value(1), value(2), value(3));
    } else if (r.fPointCount > 0) {
        palette.showPolySizeForLocation(location, point(0), point(1), point(2), point(3));
    } else {
        palette.showInfoForLocation(location);
    }
}

bool QLArrowTool::resizerWithStartPoint(const CoordPoint& startPoint)
{
    Layer* layer = activeLayer();
    if (!leftMouseButtonPressed() || !allowResizingForEvent(initialEvent()) || !layer
        || !layer->HasSelection())
        return false;
    HandleHitQuery hit;
    hit.fPoint = startPoint;
    TestPtInHandleAction test(layer, &hit, 0, kNoResizeHandleBit);
    test.ApplyToSelection();
    CQLShape* shape = hit.fShape;
    if (!shape || shape->IsLocked())
        return false;
    // Option on a handle makes a copy instead of resizing, as Command with Option was ruled out
    // above. fFlag makes the drag start at the handle's own position rather than at a snapped
    // click point.
    if (initialEventHasOptionModifier() && !initialEventHasShiftModifier()) {
        TestOnShapeQuery query;
        query.fHitShape = shape;
        query.fShapeBehind = shape;
        query.fFlag = 1;
        query.fPoint = startPoint;
        query.fSecondPoint = hit.fPosition;
        return tryToDragWithTestShapeQuery(&query);
    }
    CDocument* document = layer->GetDocument();
    std::unique_ptr<ResizeFeedbackParams> record = MakeResizeFeedbackParams(shape);
    record->fHandle = hit.fHandle;
    record->fConstrain = initialEventHasShiftModifier();
    record->fSnap = 1;
    record->fGrid = FrameGridRecord(frame()).fGrid;
    auto* arc = dynamic_cast<ResizeFeedbackParamsProtoArc*>(record.get());
    if (arc && document) {
        arc->fAngleSnap = int16_t(document->GetAngleSnap());
        arc->fAngleSnapDivisions = arc->fAngleSnap;
    }
    auto* bezier = dynamic_cast<ResizeFeedbackParamsBezier*>(record.get());
    if (bezier)
        bezier->Setup();
    if (resizeSketcherWithStartPoint(startPoint, record.get())) {
        ResizeParams params;
        params.fConstrain = record->fConstrain;
        params.fSnap = record->fSnap;
        params.fGrid = record->fGrid;
        // The undo record carries the neighbourhood filled as the drag began, with the final
        // Shift state.
        if (bezier) {
            params.fBezier = bezier->fBezier;
            params.fBezier.fConstrain = record->fConstrain;
        }
        const float startAngle = arc ? arc->fArcBlock.fStartAngle : 0;
        const float endAngle = arc ? arc->fArcBlock.fEndAngle : 0;
        auto* undo = new ResizeUndoInfo(layer, shape, record->fHandle, record->fOffset,
            record->fConstrain, startAngle, endAngle, record->fOption, &params);
        // An angle drag commits the angles its preview showed (with the angle snap), not the
        // bearing of the raw pointer.
        if (arc && arc->fArcType == shape->fShapeType && (record->fHandle == 2 || record->fHandle == 3)) {
            // The arc block and the undo action count angles from different axes and in opposite
            // directions: 30 in the block becomes 60 in the action, and 90 becomes 0.
            undo->fAction.fArcState.fArcAngles[0] = 90 - startAngle;
            undo->fAction.fArcState.fArcAngles[1] = 90 - endAngle;
            undo->fAction.fArcState.fHasArcAngles = true;
        }
        Perform(document, undo);
    }
    // True even when nothing was resized, so that a click on a handle is not taken for a click on
    // the shape below.
    return true;
}

bool QLArrowTool::resizeSketcherWithStartPoint(const CoordPoint& startPoint, ResizeFeedbackParams* record)
{
    const quint64 modifiers = AppKitServices::modifierKeys().currentModifierFlags();
    m_feedbackParams = record;
    m_mode = 1;
    setUseCrosshair(true);
    // Two anchors for one press: a1 snaps to grid and objects, a2 to smart guides and guide lines.
    // The loop picks one per axis, by the flags recorded for the last snapped point, so that
    // offsets run between like points. Take a press at h 103, with a1.h 100 on the grid and a2.h
    // 104 on a guide: a pointer that snaps to a guide at 154 gives an offset of 50, not 54.
    CoordPoint a1 = startPoint;
    CoordPoint a2 = startPoint;
    if (allowSnappingForEvent(initialEvent())) {
        performSnapRoutinesForPoint(&a1, kSnapGridBit | kSnapObjectsBit, &initialEvent(), 0);
        performSnapRoutinesForPoint(&a2, kSmartSnapBit | kSnapGuidesBit, &initialEvent(), 0);
    }
    updateMouseRelatedUIForPoint(surfacePointForLayerPoint(a1));
    tellDelegate(a1);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(activeLayer(), view());
    // The record is its own user data, from which ReportToPalette reads the location and the
    // shape.
    record->fCallback = &ReportToPalette;
    record->fUserData = record;
    activateSmartSnapGuidesManagerIfNeeded();
    setupOverlayView();
    updateResizeFeedbackForPoint(a1, a1, modifiers, record);

    CoordPoint oldPoint = a1;
    CoordPoint newPoint = a1;
    quint64 previous = modifiers;
    // A change of one of these keys refreshes the preview even when the mouse stands still; the
    // exclusive or with the previous flags below finds it.
    constexpr quint64 kWatched = ModifierFlag::Shift | ModifierFlag::Option | ModifierFlag::Command;
    for (;;) {
        int16_t phase = 0;
        quint64 flags = 0;
        uint8_t moved = 0;
        if (modalLMouse(63, &oldPoint, &newPoint, &phase, false, true, false, 0, &flags, nullptr, &moved)
            != 0) {
            // The loop was broken off: a zero offset makes this method return false, and no undo
            // record is created.
            record->fOffset = CoordPoint(0, 0);
            break;
        }
        if (moved || ((flags ^ previous) & kWatched)) {
            const CoordPoint anchor(
                m_specialSnapFlags.v ? a2.v : a1.v, m_specialSnapFlags.h ? a2.h : a1.h);
            updateResizeFeedbackForPoint(newPoint, anchor, flags, record);
            oldPoint = newPoint;
        }
        previous = flags;
        if (phase == 2)
            break;
    }
    deactivateSmartSnapGuidesManagerIfNeeded();
    palette.hide();
    // The marquee ids, which keep the crosshair on, do not come through the resize branch of
    // selectWithEventOnLayer, so turning it off restores the earlier state.
    setUseCrosshair(false);
    removeOverlayeView();
    m_feedbackParams = nullptr;
    return !(record->fOffset == CoordPoint(0, 0));
}

void QLArrowTool::updateResizeFeedbackForPoint(const CoordPoint& point, const CoordPoint& anchor,
    quint64 modifiers, ResizeFeedbackParams* record)
{
    record->fOffset = point - anchor;
    record->fConstrain = Has(modifiers, ModifierFlag::Shift);
    record->fOption = Has(modifiers, ModifierFlag::Option);
    record->fSnap = !Has(modifiers, ModifierFlag::Command);
    if (QLOverlayView* overlay = overlayView())
        overlay->setNeedsDisplayInRect(QRectF(overlay->rect()));
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive() && record->fShape) {
        const CoordPoint location = point;
        // DrawResizeFeedback is used twice: here with mode 1 and a location, to feed the palette
        // through fCallback, and with mode 0 in overlayViewDrawRect, to draw. fLocation points at
        // a local variable and has to be null again before this block ends.
        record->fCallbackMode = 1;
        record->fLocation = &location;
        record->fShape->DrawResizeFeedback(record);
        record->fCallbackMode = 0;
        record->fLocation = nullptr;
    }
}

// --- Move

bool QLArrowTool::doDraggerWithStartPoint(const CoordPoint& startPoint)
{
    Layer* layer = activeLayer();
    if (!layer)
        return false;
    TestOnShapeQuery query;
    PrepareQuery(&query, startPoint);
    TestPtOnShapeAction test(layer, &query);
    // Only selected shapes are tested, so a press on an unselected shape goes on to the selection
    // code.
    test.ApplyToSelection();
    if (!query.fHitShape)
        return false;
    return tryToDragWithTestShapeQuery(&query);
}

bool QLArrowTool::tryToDragWithTestShapeQuery(TestOnShapeQuery* query)
{
    Layer* layer = activeLayer();
    if (allowDraggingForEvent(initialEvent())) {
        // The selection leaves the window as data; the provider lives until the drag ends.
        auto provider = std::make_shared<QLDraggAndDropProvider>(layer);
        // The tool owns the outer pointer and the callback only watches it. At the end of the drag
        // the callback empties it, giving up the tool's hold on the provider; if the tool has
        // dropped or replaced the holder by then, the callback does nothing.
        auto holder = std::make_shared<std::shared_ptr<QLDraggAndDropProvider>>(provider);
        m_dragOutProvider = holder;
        std::weak_ptr<std::shared_ptr<QLDraggAndDropProvider>> weak = holder;
        QLDocumentScreenView* v = view();
        const QPointF at = v ? v->convertPointFromEvent(initialEvent()) : QPointF();
        return provider->doDraggAndDropForView(v, at, [weak] {
                if (auto held = weak.lock())
                    held->reset();
            });
    }
    if (!layer || !query || !query->fHitShape || !leftMouseButtonPressed())
        return false;
    CQLShape* shape = query->fHitShape;
    // A locked shape stops the drag here only when it is the sole selection; in a larger one the
    // matter is left to RemoveUnmovableShapes below.
    if (shape->IsLocked() && layer->GetSelectionCount() == 1)
        return false;
    if (shape->IsAssociative() && CountLinkedVertices(shape) > 0)
        return false;
    CoordPoint start = query->fPoint;
    if (query->fFlag) {
        start = query->fSecondPoint;
    } else if (allowSnappingForEvent(initialEvent())) {
        QLModalMouseSketcherTool::performSnapRoutinesForPoint(
            &start, kSnapGridBit | kSnapObjectsBit, &initialEvent(), 0);
    }
    query->fPoint = start;
    const bool moving = allowMovingForEvent(initialEvent());
    // Attached area and perimeter values are deselected before the drag, which measures the
    // selection, and selected again after the move is committed. Copying with Option skips both
    // steps.
    if (moving)
        prepareForStartDraggingWithHandle(shape);
    DragFeedbackParams params;
    params.fStart = start;
    const bool moved = dragSketcherWithStartPoint(start, &params, shape);
    if (moved) {
        if (allowDuplicateForEvent(initialEvent())) {
            // The copies, now the selection, are taken out again by Undo.
            DuplicateSelectionWithUndo(layer, frame(), true, params.fOffset, nullptr, false);
        } else {
            // A copy, because RemoveUnmovableShapes works on the array it is given and the layer's
            // selection must stay as it is.
            ShapeArray shapes;
            AppendShapeArray(&layer->GetSelection(), &shapes);
            RemoveUnmovableShapes(&shapes);
            if (shapes.GetCount() == 0) {
                showCannotMoveAlert();
            } else {
                const bool label = shape->fShapeType == kAreaValueKind
                    || shape->fShapeType == kPerimeterValueKind;
                Perform(layer->GetDocument(), new MoveUndoInfo(layer, shapes, params.fOffset,
                                                  initialEventHasShiftModifier(), label));
                // A move after a duplicate is added to the stored offset: with (10, 10) stored, a
                // move of (0, 5) makes it (10, 15).
                if (StdFrame* f = frame(); f && f->IsLastDuplicateValid())
                    f->SetLastDuplicateOffset(f->GetLastDuplicateOffset() + params.fOffset);
            }
        }
    }
    if (moving)
        commitForEndDraggingWithHandle(shape);
    return moved;
}

bool QLArrowTool::dragSketcherWithStartPoint(
    const CoordPoint& startPoint, DragFeedbackParams* params, CQLShape* dragShape)
{
    Layer* layer = activeLayer();
    if (!layer || !params)
        return false;
    params->fDragShape = dragShape;
    params->fStart = startPoint;
    params->fCurrent = startPoint;
    m_feedbackParams = params;
    ShapeArray selection;
    AppendShapeArray(&layer->GetSelection(), &selection);
    CoordRect extent;
    // The extent is measured once; for the whole drag it is the box that gets snapped and kept
    // within the drawing.
    CalcDuplicateOffset(&selection, &extent, nullptr, false, TopOwner(dragShape), frame());
    m_dragBounds = extent;
    m_dragSnapTable = std::make_unique<RectSnapTable>();
    m_dragPicture.reset();
    // fExtent is the area to repaint, in surface pixels and at zero offset, with a margin around
    // the measured box; invalidateOverlayViewRectForDragParams shifts it to the current place.
    const int grow = int(GetZoomedLineWidth(layer, 16));
    const CRect surface = layer->ModelToSurfaceRect(extent);
    params->fExtent = CRect(surface.top - grow, surface.left - grow, surface.bottom + grow,
        surface.right + grow);
    activateSmartSnapGuidesManagerIfNeeded();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());

    CoordPoint oldPoint = startPoint;
    CoordPoint newPoint = startPoint;
    bool axisChosen = false;
    // After a move, the loop waits for the next event only so long: then the mouse is at rest,
    // and the preview shows the selection where it lies to the fraction of a pixel.
    bool resting = true;
    m_dragPictureAtRest = false;
    for (;;) {
        int16_t phase = 0;
        uint8_t moved = 0;
        quint64 flags = 0;
        if (modalLMouse(207, &oldPoint, &newPoint, &phase, false, true, false,
                resting ? 0 : dragRestSeconds(), &flags, nullptr, &moved)
            != 0) {
            // A time-out and a drag broken off both come back nonzero; modalLMouseTimedOut tells
            // them apart. A time-out repaints and goes on, the other zeroes the offset so that
            // nothing is committed.
            if (modalLMouseTimedOut()) {
                resting = true;
                m_dragPictureAtRest = true;
                if (overlayView())
                    invalidateOverlayViewRectForDragParams(params);
                continue;
            }
            params->fOffset = CoordPoint(0, 0);
            break;
        }
        if (moved) {
            resting = false;
            m_dragPictureAtRest = false;
            CoordPoint offset = newPoint - startPoint;
            if (Has(flags, ModifierFlag::Shift)) {
                // Shift picks the larger direction once, with a tie going to horizontal, and keeps
                // it until a move without Shift. An offset of v 3, h 8 gives fAxis -1; a later v
                // 50, h 9 still moves only by h 9.
                if (!axisChosen) {
                    params->fAxis = std::fabs(offset.h) >= std::fabs(offset.v) ? -1 : 1;
                    axisChosen = true;
                }
            } else {
                axisChosen = false;
                params->fAxis = 0;
            }
            if (params->fAxis == -1)
                offset.v = 0;
            else if (params->fAxis == 1)
                offset.h = 0;
            // Comes after the axis lock and does not upset it: the clamping range includes 0, so a
            // component set to 0 stays 0.
            offset = KeptInDrawing(
                offset, newPoint, extent, dynamic_cast<DocumentFrame*>(frame()));
            if (palette.isActive())
                palette.showLineSizeForLocation(newPoint, startPoint, startPoint + offset);
            updateDragFeedbackForPoint(newPoint, params, offset);
            oldPoint = newPoint;
        }
        if (phase == 2)
            break;
    }
    palette.hide();
    deactivateSmartSnapGuidesManagerIfNeeded();
    removeOverlayeView();
    m_feedbackParams = nullptr;
    m_dragSnapTable.reset();
    m_dragPicture.reset();
    // A drag that ends where it began counts as no move.
    return !(params->fOffset == CoordPoint(0, 0));
}

void QLArrowTool::updateDragFeedbackForPoint(
    const CoordPoint& point, DragFeedbackParams* params, const CoordPoint& offset)
{
    // The old place is invalidated first, with the old fOffset, and the new one below; once
    // fOffset is overwritten the old place is no longer known.
    if (!(point == params->fCurrent)) {
        if (overlayView())
            invalidateOverlayViewRectForDragParams(params);
        params->fOffset = offset;
    }
    params->fCurrent = point;
    // The overlay is not created before the first real offset, so a simple click shows no preview.
    if (params->fOffset == CoordPoint(0, 0))
        return;
    if (!overlayView()) {
        m_mode = 2;
        setupOverlayView();
        return;
    }
    invalidateOverlayViewRectForDragParams(params);
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    if (guides.active())
        guides.updateGuidesWithCoordsConverter(activeLayer());
}

void QLArrowTool::invalidateOverlayViewRectForDragParams(DragFeedbackParams* params)
{
    QLOverlayView* overlay = overlayView();
    Layer* layer = activeLayer();
    if (!overlay || !layer || !params)
        return;
    const float scale = layer->GetScale();
    // The offset is scaled to surface units and the scroll position taken off: offset h 10 at
    // scale 2 with scroll x 5 shifts the area by 15.
    const QPointF shift = QPointF(params->fOffset.h * scale, params->fOffset.v * scale) - scrollOffset();
    const CRect& e = params->fExtent;
    overlay->setNeedsDisplayInRect(
        QRectF(e.left, e.top, e.right - e.left, e.bottom - e.top).translated(shift));
}

void QLArrowTool::invalidateOverlayViewRectForSelectionRect(const CoordRect& rect)
{
    QLOverlayView* overlay = overlayView();
    Layer* layer = activeLayer();
    if (!overlay || !layer)
        return;
    const CRect r = layer->ModelToSurfaceRect(rect);
    overlay->setNeedsDisplayInRect(
        QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top).translated(-scrollOffset()));
}

void QLArrowTool::prepareForStartDraggingWithHandle(CQLShape* shape)
{
    Layer* layer = activeLayer();
    if (!layer || !shape || IsValueKind(shape->fShapeType))
        return;
    for (CQLShape* value : {shape->GetAttachedArea(), shape->GetAttachedPerimeter()})
        if (value && value->IsSelected())
            layer->DeselectShape(value, false);
}

void QLArrowTool::commitForEndDraggingWithHandle(CQLShape* shape)
{
    Layer* layer = activeLayer();
    // The attached values are selected again only if the shape itself is still selected after the
    // move.
    if (!layer || !shape || IsValueKind(shape->fShapeType) || !shape->IsSelected())
        return;
    for (CQLShape* value : {shape->GetAttachedArea(), shape->GetAttachedPerimeter()})
        if (value && !value->IsSelected())
            layer->SelectShape(value, false);
}

void QLArrowTool::showCannotMoveAlert()
{
    Alert alert;
    alert.messageText = QCoreApplication::translate("QLArrowTool", "Cannot complete the action.");
    alert.informativeText = QCoreApplication::translate("QLArrowTool",
        "The object is linked to a locked object. Unlink or unlock the corresponding object.");
    AppKitServices::alerts().runModal(alert);
}

// --- Snapping

void QLArrowTool::recordSpecialSnapFlags(
    const CoordPoint& unsnapped, const CoordPoint& snapped, uint16_t snapControl, bool control)
{
    // The base snapping gives back a point but not what it snapped to. So smart and guide snapping
    // are run again here from the unsnapped point, and an axis is flagged only where the candidate
    // equals the snapped result exactly.
    m_specialSnapFlags = {};
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    CDocument* document = documentFrame ? documentFrame->GetDocument() : nullptr;
    if (!document)
        return;
    auto take = [&](const CoordPoint& candidate, const SnapAxisFlags& axes) {
        if (axes.v && candidate.v == snapped.v)
            m_specialSnapFlags.v = 1;
        if (axes.h && candidate.h == snapped.h)
            m_specialSnapFlags.h = 1;
    };
    if ((snapControl & kSmartSnapBit) && document->IsSmartSnap()) {
        GuideBoundsList h;
        GuideBoundsList v;
        CoordPoint candidate;
        SnapAxisFlags axes;
        if (SmartSnapPoint(unsnapped, &candidate, document, &h, &v, !control, &axes))
            take(candidate, axes);
    }
    if ((snapControl & kSnapGuidesBit) && document->IsSnapToGuides() && document->IsShowGuideLines()) {
        CoordPoint candidate;
        SnapAxisFlags axes;
        if (SnapToGuides(unsnapped, &candidate, documentFrame, &axes))
            take(candidate, axes);
    }
}

bool QLArrowTool::performSnapRoutinesForPoint(
    CoordPoint* point, uint16_t snapControl, const ToolEvent* event, uint16_t type)
{
    if (!point)
        return false;
    // Plain points go to the base class. The point is copied first because the base call
    // overwrites it and recordSpecialSnapFlags needs both versions.
    if (!(snapControl & (kDragSmartSnapBit | kDragGuidesBit))) {
        const CoordPoint unsnapped = *point;
        const bool snapped
            = QLModalMouseSketcherTool::performSnapRoutinesForPoint(point, snapControl, event, type);
        recordSpecialSnapFlags(unsnapped, *point, snapControl, event && event->hasControlModifier());
        return snapped;
    }
    return snapDraggedSelection(point, snapControl, event, type);
}

bool QLArrowTool::snapDraggedSelection(
    CoordPoint* point, uint16_t snapControl, const ToolEvent* event, uint16_t type)
{
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    CDocument* document = documentFrame ? documentFrame->GetDocument() : nullptr;
    auto* drag = static_cast<DragFeedbackParams*>(m_feedbackParams);
    if (!document || !drag)
        return false;
    const bool allLayers = !(event && event->hasControlModifier());
    // Types 1 to 3 with the keys bit ask for one particular kind of object snap, so the general
    // object snapping is switched off for this call and SnapToObjects gets the type as given.
    const bool keyMode = type >= 1 && type <= 3 && (snapControl & kSnapKeysBit);
    if (keyMode)
        snapControl &= uint16_t(~kSnapObjectsBit);
    MovingRectSnap moving;
    moving.fAnchor = drag->fStart;
    moving.fBounds = m_dragBounds;
    moving.fAxisLock = drag->fAxis;

    const CoordPoint in = *point;
    CoordPoint result = in;
    bool found = false;
    // Tells per axis whether a snap holds it already. Smart snap comes first; guides and objects
    // replace an axis only when it is free or they are closer to the pointer, with ties going to
    // the earlier one; the grid gets only free axes. For h 100 with smart snap at 104 and a guide
    // at 97, the distance 3 is less than 4, so h becomes 97.
    SnapAxisFlags taken;
    auto hList = std::make_unique<GuideBoundsList>();
    auto vList = std::make_unique<GuideBoundsList>();
    const bool smart = document->IsSmartSnap();
    if ((snapControl & kDragSmartSnapBit) && smart) {
        CoordPoint snapped;
        SnapAxisFlags axes;
        if (SmartSnapRect(in, &snapped, moving, document, hList.get(), vList.get(), allLayers, &axes,
                m_dragSnapTable.get())) {
            result = snapped;
            found = true;
            taken = axes;
        }
    }
    if ((snapControl & kDragGuidesBit) && document->IsSnapToGuides() && document->IsShowGuideLines()) {
        CoordPoint snapped;
        SnapAxisFlags axes;
        if (SnapRectToGuides(in, &snapped, moving, documentFrame, &axes)) {
            if (!found) {
                result = snapped;
                found = true;
                taken = axes;
            } else {
                if (axes.v && (!taken.v || std::fabs(snapped.v - in.v) < std::fabs(result.v - in.v))) {
                    result.v = snapped.v;
                    taken.v = 1;
                    // The list marks the smart snap just replaced on this axis, so it is dropped
                    // together with it.
                    vList.reset();
                }
                if (axes.h && (!taken.h || std::fabs(snapped.h - in.h) < std::fabs(result.h - in.h))) {
                    result.h = snapped.h;
                    taken.h = 1;
                    hList.reset();
                }
            }
        }
    }
    CoordPoint hit;
    bool objectHit = false;
    if (keyMode)
        objectHit = SnapToObjects(in, &hit, type, document, allLayers);
    else if ((snapControl & kSnapObjectsBit) && document->IsSnapToObject())
        objectHit = SnapToObjects(in, &hit, kSnapToAnyPoint, document, allLayers);
    if (objectHit) {
        if (!found) {
            result = hit;
            found = true;
            taken = {1, 1};
        } else {
            // An object hit that leaves the axis unchanged does not compete for it.
            if (hit.v != in.v && (!taken.v || std::fabs(hit.v - in.v) < std::fabs(result.v - in.v))) {
                result.v = hit.v;
                taken.v = 1;
                vList.reset();
            }
            if (hit.h != in.h && (!taken.h || std::fabs(hit.h - in.h) < std::fabs(result.h - in.h))) {
                result.h = hit.h;
                taken.h = 1;
                hList.reset();
            }
        }
    }
    if (snapControl & kSnapGridBit) {
        CoordPoint grid = in;
        SnapPointToGrid(&grid, FrameGridRecord(frame()));
        if (!taken.v && grid.v != in.v) {
            result.v = grid.v;
            found = true;
        }
        if (!taken.h && grid.h != in.h) {
            result.h = grid.h;
            found = true;
        }
    }
    // Runs even when nothing was found, so that guides set by an earlier move are replaced by
    // null. A filled list is released to the manager, while an empty one is freed here.
    if ((snapControl & (kSmartSnapBit | kDragSmartSnapBit)) && smart) {
        QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
        guides.setHorizontalSnappingGuidesBounds(hList && hList->GetCount() ? hList.release() : nullptr);
        guides.setVerticalSnappingGuidesBounds(vList && vList->GetCount() ? vList.release() : nullptr);
    }
    if (!found)
        return false;
    *point = result;
    return true;
}

// --- Feedback

void QLArrowTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    auto* frameBlock = static_cast<FrameSelectSketcherBlock*>(block);
    if (!frameBlock)
        return;
    // The old frame is invalidated before fExtent is overwritten; the new one follows below, or
    // appears with the overlay when that is first created.
    if (overlayView())
        invalidateOverlayViewRectForSelectionRect(frameBlock->fExtent);
    frameBlock->fExtent = PointsToCoordRect(frameBlock->fAnchor, point);
    QLFrameSelectingTool::updateSketcherBlock(block, point);
    if (overlayView()) {
        invalidateOverlayViewRectForSelectionRect(frameBlock->fExtent);
    } else {
        m_feedbackParams = frameBlock;
        m_mode = 0;
        setupOverlayView();
    }
}

namespace {

// These three values belong to the file and not to a tool object, so a change applies to all arrow
// tools at once.
bool gDrawsDragPicture = true;
int gDragSelectionDrawings = 0;
double gDragRestSeconds = 0.15;

} // namespace

void QLArrowTool::setDrawsDragPicture(bool on)
{
    gDrawsDragPicture = on;
}

int QLArrowTool::dragSelectionDrawings()
{
    return gDragSelectionDrawings;
}

double QLArrowTool::dragRestSeconds()
{
    return gDragRestSeconds;
}

void QLArrowTool::setDragRestSeconds(double seconds)
{
    gDragRestSeconds = seconds;
}

bool QLArrowTool::drawDragPicture(QLOverlayView* view, const QRectF& rect, QtGraphicsContext& context,
    QPointF translation, float zoom, float scale)
{
    const auto* drag = static_cast<DragFeedbackParams*>(m_feedbackParams);
    Layer* layer = activeLayer();
    // False asks the caller to draw the selection directly; true means nothing more is to be
    // drawn, which includes the case below where no part of the extent falls into rect.
    if (!gDrawsDragPicture || !view || !drag || !layer)
        return false;
    const qreal ratio = view->devicePixelRatioF();
    const CRect& e = drag->fExtent;
    // The selection's drawing lies inside its extent, at the translation.
    const QRectF extent(e.left, e.top, double(e.right) - e.left, double(e.bottom) - e.top);
    const QRect wanted = extent.translated(translation).toAlignedRect() & rect.toAlignedRect();
    if (wanted.isEmpty())
        return true;
    // The picture moves by whole pixels: a whole number of them from where it was drawn (on
    // the screen too) shows what drawing the selection shows, as the offset converted from
    // the drawing's units comes back with a rounding error far below what a pixel's shade
    // tells. Any other offset is rounded to the nearest pixel while the mouse moves, and drawn
    // anew once it rests.
    const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-3; };
    QPoint moved;
    bool usable = m_dragPicture && m_dragPicture->zoom == zoom && m_dragPicture->scale == scale
        && m_dragPicture->ratio == ratio;
    if (usable) {
        const QPointF d = translation - m_dragPicture->translation;
        // Keeps the distances within int before they are converted below.
        usable = std::fabs(d.x()) < 1e6 && std::fabs(d.y()) < 1e6;
        if (usable) {
            // Whole both in overlay units and in device pixels: at ratio 1.5 a move by 2 is 3
            // device pixels and exact, a move by 1 is 1.5 and is not.
            const bool exact
                = whole(d.x()) && whole(d.y()) && whole(d.x() * ratio) && whole(d.y() * ratio);
            moved = QPoint(int(std::round(d.x())), int(std::round(d.y())));
            // An inexact picture will do while the mouse moves, but not at rest. The part needed
            // now, moved back by the distance travelled, must also lie within the picture: x 40
            // after a move of 15 is taken from x 25.
            usable = (exact || !m_dragPictureAtRest)
                && m_dragPicture->rect.contains(wanted.translated(-moved));
        }
    }
    if (!usable) {
        // Drawn anew over the part of the overlay shown, and as far again as a few moves go;
        // a pixel wider than the extent, which a move to the nearest pixel may ask for.
        const int margin = 256;
        // Cutting to the overlay plus 256 on each side limits the image size when the extent is
        // far larger than the view.
        const QRect part = extent.translated(translation).toAlignedRect().adjusted(-1, -1, 1, 1)
            & view->rect().adjusted(-margin, -margin, margin, margin);
        if (!part.contains(wanted))
            return false;
        DragPicture picture;
        picture.rect = part;
        picture.translation = translation;
        picture.zoom = zoom;
        picture.scale = scale;
        picture.ratio = ratio;
        // The image is sized in device pixels: a part of 100 by 50 at ratio 2 makes 200 by 100.
        picture.image = QImage((QSizeF(part.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        if (picture.image.isNull())
            return false;
        picture.image.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels until it is filled.
        picture.image.fill(Qt::transparent);
        {
            // The scope ends the painter before the image is moved into m_dragPicture.
            QPainter painter(&picture.image);
            WindowGraphicsContext into(painter, GSize {double(part.width()), double(part.height())});
            // The same 0.375 as in the direct drawing of overlayViewDrawRect, so that both ways
            // look alike.
            AlphaPremultipliedZoomedTransformedScaledQuartzIS is(into, 0.375f, zoom, scale);
            is.Translate(float(translation.x() - part.left()), float(translation.y() - part.top()));
            DrawForDragAction draw(layer, &is);
            ++gDragSelectionDrawings;
            draw.ApplyToSelection();
        }
        m_dragPicture = std::move(picture);
        moved = QPoint();
    }
    QPainter* painter = context.GetPainter();
    if (!painter)
        return false;
    // From overlay to picture coordinates; the source rectangle is then multiplied by the ratio,
    // because drawImage counts it in image pixels.
    const QRect source = wanted.translated(-moved - m_dragPicture->rect.topLeft());
    painter->save();
    painter->resetTransform();
    painter->setOpacity(1);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(QRectF(wanted), m_dragPicture->image,
        QRectF(QPointF(source.topLeft()) * ratio, QSizeF(source.size()) * ratio));
    painter->restore();
    return true;
}

void QLArrowTool::overlayViewDrawRect(QLOverlayView* view, const QRectF& rect, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    StdFrame* f = frame();
    if (!layer || !f || !m_feedbackParams)
        return;
    const QPointF scroll = scrollOffset();
    if (m_mode == 0) {
        const auto* block = static_cast<FrameSelectSketcherBlock*>(m_feedbackParams);
        const CRect r = layer->ModelToSurfaceRect(block->fExtent);
        const QRectF rect = QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top).translated(-scroll);
        context.SaveGState();
        context.SetShouldAntialias(false);
        const GRect g {rect.x(), rect.y(), rect.width(), rect.height()};
        context.SetRGBFillColor(0, 0, 1, 0.05);
        context.FillRect(g);
        context.SetRGBStrokeColor(0, 0, 1, 0.5);
        context.SetLineWidth(1);
        context.BeginPath();
        // Half a unit in on all sides, so that the line of width 1 lies inside the filled
        // rectangle.
        context.AddRect(GRect {g.x + 0.5, g.y + 0.5, g.width - 1, g.height - 1});
        context.StrokePath();
        context.RestoreGState();
        return;
    }
    const float zoom = f->GetZoom();
    const float scale = zoom * layer->GetDrawingScale();
    if (m_mode == 2) {
        const auto* drag = static_cast<DragFeedbackParams*>(m_feedbackParams);
        // The same shift as in invalidateOverlayViewRectForDragParams; the two must agree, or
        // parts of the preview would not be repainted.
        const float x = float(drag->fOffset.h * layer->GetScale() - scroll.x());
        const float y = float(drag->fOffset.v * layer->GetScale() - scroll.y());
        auto* qt = dynamic_cast<QtGraphicsContext*>(&context);
        // The kept picture needs a Qt context; without one, or when drawDragPicture returns false,
        // the selection itself is drawn for this repaint.
        if (qt && drawDragPicture(view, rect, *qt, QPointF(x, y), zoom, scale))
            return;
        AlphaPremultipliedZoomedTransformedScaledQuartzIS is(context, 0.375f, zoom, scale);
        is.Translate(x, y);
        DrawForDragAction draw(layer, &is);
        ++gDragSelectionDrawings;
        draw.ApplyToSelection();
        return;
    }
    auto* record = static_cast<ResizeFeedbackParams*>(m_feedbackParams);
    if (!record->fShape)
        return;
    ZoomedTransformedScaledQuartzIS is(context, zoom, scale);
    // Lent to the record for this one call: the imaging system is a local object, so the pointer
    // must be null again before returning.
    record->fImagingSystem = &is;
    is.Translate(float(-scroll.x()), float(-scroll.y()));
    record->fCallbackMode = 0;
    record->fShape->DrawResizeFeedback(record);
    record->fImagingSystem = nullptr;
}

void RegisterArrowTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLArrowTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLArrowTool>(view, frame);
        });
}
