/*
 * Creates circles and ellipses by mouse, with the tool id choosing the construction: centre and
 * radius (-362), diameter (-361), three points (-363), ellipse (-365) or concentric to a clicked
 * circle (-366). doItsStuff prepares the overlay and size palette, then calls one do method, which
 * keeps its sketch block on the stack and publishes it through m_feedbackParams. During tracking,
 * updateSketcherBlock reshapes that block from the mouse and overlayViewDrawRect previews it. If
 * tracking ends well, the block becomes a shape that saveShape adds to the active layer.
 */
#include "app/tools/creation/QLCircleTool.h"

#include "app/tools/QLCreateShapeDialogs.h"
#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/ConcentricToolSupport.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/QLRectTool.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/GridSnap.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>

namespace {

// Shared by all instances of the tool, so the count of misses carries over when a new tool object
// is built; a click on a circle sets it back to 0.
int16_t gParallelCircleMisses = 0;

// A circle with the block's pen style too.
CQLCircle* NewCircle(LongCircleInfo* block)
{
    auto* circle = new CQLCircle(block);
    circle->SetPenStyle(block->fPenShape);
    return circle;
}

// Returns at once when the left button, bit 0 of the mask, is already up. Otherwise it keeps the
// prompt moving with the drag until PromptFollowsNextDrag reports false.
void FollowPromptUntilMouseUp(QLDocumentScreenView* view)
{
    if (!(AppKitServices::eventSource().pressedMouseButtons() & 1))
        return;
    while (PromptFollowsNextDrag(view)) { }
}

} // namespace

int16_t QLCircleTool::missCount()
{
    return gParallelCircleMisses;
}

void QLCircleTool::resetMissCount()
{
    gParallelCircleMisses = 0;
}

bool QLCircleTool::supportsToolId(int64_t id) const
{
    return id == -366 || (id >= -363 && id <= -361);
}

// Returns true when a shape was saved. The palette and overlay set up before the switch are taken
// down after it on success and failure alike, so the do methods can return early without cleaning
// up.
bool QLCircleTool::doItsStuff(const ToolEvent& event)
{
    // Keeps the tool alive through the nested tracking loops, during which other owners could let
    // go of it.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    QLOptionFlagHandlingModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    const CoordPoint point = initialLPointForEvent(event);
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());
    bool result = false;
    switch (toolId()) {
    case -366:
        result = doParallelCircleFrom(point);
        break;
    case -365:
        result = doEllipse(point);
        break;
    case -363:
        result = do3PointCircleFrom(point);
        break;
    case -362:
        result = doCircleFrom(point, 0);
        break;
    case -361:
        result = doCircleFrom(point, 1);
        break;
    default:
        break;
    }
    palette.hide();
    removeOverlayeView();
    // The block pointed at was a local of the do method that has just returned, so the pointer has
    // to be cleared before the overlay code can use it again.
    m_feedbackParams = nullptr;
    if (toolId() == -366)
        FollowPromptUntilMouseUp(view());
    // An attempt that made nothing ends the tool, except where a click may start a shape or for
    // the concentric tool, which stays active so the user can click another circle.
    if (!result && !allowClickToStartShape() && toolId() != -366)
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return result;
}

// Method 0 builds from centre and radius, 1 from the two ends of a diameter, 2 from three points.
// The first and second points both start at the click, so the block has no size until the mouse
// moves; doCircleFrom relies on this to recognise a click without a drag.
void QLCircleTool::setupLongCircleInfo(LongCircleInfo* block, const CoordPoint& point, int method)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    *block = LongCircleInfo {};
    block->fCircleFlag = 0;
    block->fMethod = method;
    if (method == 0)
        block->fCenter = point;
    block->fFirstPoint = block->fSecondPoint = point;
    if (document) {
        block->fPenModel = *document->GetPenModel();
        block->fFillModel = *document->GetFillModel();
        block->fPenShape = document->GetPenStyle();
    }
}

// Makes a circle from a drag, or from a typed size after a double click. The double click can show
// up in two places: as the initial event, or as the current event once tracking has ended without
// giving the circle a size.
bool QLCircleTool::doCircleFrom(const CoordPoint& point, int method)
{
    LongCircleInfo block {};
    setupLongCircleInfo(&block, point, method);
    block.fExtent = AroundCentre(point, 0);
    m_feedbackParams = &block;
    block.fModifierKey = 0;
    bool make = false;
    // The mouse-down is the current event here.
    const ToolEvent* current = nullptr;
    if (initialEvent().clickCount() == 2) {
        make = setupSketcherBlockForCircleCreationViaDoubleClick(&block, method, point);
    } else {
        CoordPoint previous = point;
        CoordPoint next = point;
        const int result = runTrackingLoop(63, &previous, &next, 2, &block, true, true, 0, false);
        // For method 0 the drag moves the first point away from the centre, for method 1 it moves
        // the second point away from the first. Equal points therefore mean that there was no
        // drag.
        const bool noSize = method == 0 ? block.fFirstPoint == block.fCenter
                                        : block.fFirstPoint == block.fSecondPoint;
        if (noSize) {
            current = AppKitServices::eventSource().currentEvent();
            if (current && current->clickCount() == 2)
                make = setupSketcherBlockForCircleCreationViaDoubleClick(&block, method, point);
        } else {
            make = result == 0;
        }
    }
    if (!make)
        return false;
    saveShape(NewCircle(&block));
    return true;
}

// Runs two tracking phases on one block: the first stretches a line from the first to the second
// point, the next fits a circle through both and the mouse. m_drawRadius tells the update, drawing
// and Escape code which phase is running, so it must be false again before the second phase and on
// early return.
bool QLCircleTool::do3PointCircleFrom(const CoordPoint& point)
{
    LongCircleInfo block {};
    setupLongCircleInfo(&block, point, 2);
    m_feedbackParams = &block;
    m_circleComputed = false;
    m_drawRadius = true;
    CoordPoint previous = point;
    CoordPoint next = point;
    int result = runTrackingLoop(63, &previous, &next, 2, &block, true, true, 0, false);
    if (result != 0 || next == point) {
        m_drawRadius = false;
        return false;
    }
    m_drawRadius = false;
    previous = next;
    result = runTrackingLoop(63, &previous, &next, 1, &block, false, true, 0, false);
    Layer* layer = activeLayer();
    // The radius limit applies after scaling: at scale 0.5 a radius of 10000 gives 5000 and
    // passes, while 13000 gives 6500 and is refused. Without a layer the scale counts as 1.
    const float scale = layer ? layer->GetScale() : 1;
    // Without a circle through a third point off the line the block holds no circle.
    if (result != 0 || !m_circleComputed || block.fRadius < 0 || block.fRadius * scale > 6000
        || block.fCenter == block.fFirstPoint)
        return false;
    saveShape(NewCircle(&block));
    return true;
}

// Makes an ellipse from a drag or, after a double click, from a typed width and height. The Option
// key at mouse-down selects method 0, which the double-click path also uses; otherwise the method
// is 1.
bool QLCircleTool::doEllipse(const CoordPoint& point)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document)
        return false;
    const bool option = initialEventHasOptionModifier();
    LongEllipSketchBlock block;
    block.fID = CQLEllipse::kTypeId;
    block.fMethod = option ? 0 : 1;
    block.fModifierKey = initialEvent().modifierFlags();
    block.fPenModel = *document->GetPenModel();
    block.fFillModel = *document->GetFillModel();
    block.fPenShape = document->GetPenStyle();
    block.fAnchor = block.fNext = point;
    block.fExtent = CoordRect(point, point);
    m_feedbackParams = &block;
    bool make = false;
    // The mouse-down is the current event here.
    const ToolEvent* current = nullptr;
    if (initialEvent().clickCount() == 2) {
        make = setupSketcherBlockForEllipseCreationViaDoubleClick(&block, point);
    } else {
        CoordPoint previous = point;
        CoordPoint next = point;
        const int result = callModalLMouse(63, &previous, &next, 2, &block, true, true, 0);
        // An end point equal to the start means no drag took place, so only a double click can
        // still produce an ellipse.
        if (next == point) {
            current = AppKitServices::eventSource().currentEvent();
            if (current && current->clickCount() == 2)
                make = setupSketcherBlockForEllipseCreationViaDoubleClick(&block, point);
        } else {
            make = result == 0;
        }
    }
    if (!make)
        return false;
    saveShape(new CQLEllipse(block));
    return true;
}

// Copies the clicked circle at a new radius around the same centre. The source circle is read but
// not changed; its styles and method go into the block for the preview and again into the info for
// the new circle.
bool QLCircleTool::doParallelCircleFrom(const CoordPoint& point)
{
    Layer* layer = activeLayer();
    CQLShape* hit = HitShapeAtPoint(layer, point);
    auto* circle = dynamic_cast<CQLCircle*>(hit);
    // The type id is compared as well as the class, so an object derived from CQLCircle with
    // another type id counts as a miss.
    if (!circle || hit->fShapeType != CQLCircle::kTypeId) {
        NoteMissedClick(gParallelCircleMisses, "You must click on a circle.");
        return false;
    }
    gParallelCircleMisses = 0;
    PerpLineSkPBlock block;
    block.fShape = circle;
    block.fStart = block.fEnd = point;
    block.fPenModel = circle->GetPenModel();
    block.fFillModel = circle->GetFillModel();
    block.fPenShape = circle->GetPenStyle();
    block.fCenter = circle->GetShapeDBPointConst(0)->GetCoordPoint();
    block.fRadius = circle->GetRadius();
    block.fID = circle->fShapeType;
    block.fMethod = circle->fMethod;
    m_feedbackParams = &block;
    // Sizes the block from the click itself, so the preview has a radius before the first mouse
    // movement arrives.
    updateParallelCircle(&block, point);
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setString(ToolString("Anchor"));
    CoordPoint previous = point;
    CoordPoint next = point;
    const int result = runTrackingLoop(5, &previous, &next, 1, &block, true, true, 0, false);
    // The prompt is put back before the result is tested, so a cancelled drag also leaves it
    // asking for the next circle.
    prompt.setString(ToolString("Click Circle"));
    if (result != 0 || block.fEnd == block.fCenter)
        return false;

    LongCircleInfo info {};
    info.fID = circle->fShapeType;
    info.fMethod = circle->fMethod;
    info.fPenModel = circle->GetPenModel();
    info.fPenShape = circle->GetPenStyle();
    info.fFillModel = circle->GetFillModel();
    // The fill type is set to 0 after the copy, so the new circle does not take over that part of
    // the source's fill.
    info.fFillModel.fFillType = 0;
    info.fRadius = block.fRadius;
    info.fCenter = block.fCenter;
    const float oldRadius = circle->GetRadius();
    const long count = circle->GetNumShapePoints();
    CoordPoint* targets[3] = {&info.fFirstPoint, &info.fSecondPoint, &info.fThirdPoint};
    // Shape point 0 is the centre, so the defining points start at 1. An index beyond the source's
    // point count uses the centre instead, which scaling leaves in place.
    for (long i = 1; i < 4; ++i) {
        const CoordPoint old = i < count ? circle->GetShapePoint(i) : block.fCenter;
        *targets[i - 1] = calculateNewCirclePoint(block.fCenter, oldRadius, block.fRadius, old);
    }
    saveShape(NewCircle(&info));
    return true;
}

// Moves a point along its ray from the centre by the ratio of the radii. With radii 10 and 25 the
// factor is 2.5, so a point 10 to the right of the centre ends up 25 to the right. An old radius
// of 0 has no ratio and gives the centre.
CoordPoint QLCircleTool::calculateNewCirclePoint(
    const CoordPoint& centre, float oldRadius, float newRadius, const CoordPoint& oldPoint)
{
    if (oldRadius == 0)
        return centre;
    const float f = newRadius / oldRadius;
    return CoordPoint(
        centre.v + (oldPoint.v - centre.v) * f, centre.h + (oldPoint.h - centre.h) * f);
}

// Fills the block from a size typed in the document's dimension units. The clicked point becomes
// the centre for both methods, whereas a method 1 drag treats it as one end of the diameter.
// Returns false if the dialog is not confirmed or the value is not positive, and the caller then
// makes no circle.
bool QLCircleTool::setupSketcherBlockForCircleCreationViaDoubleClick(
    LongCircleInfo* block, int method, const CoordPoint& point)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document)
        return false;
    std::unique_ptr<QLCreateCircleDialog> dialog
        = QLCreateCircleDialog::make(document->GetDimUnitDS());
    if (!dialog)
        return false;
    dialog->setIsCircleRadius(method == 0);
    if (dialog->runModal() != 1)
        return false;
    const float d = dialog->getValue();
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // values.
    if (!(d > 0))
        return false;
    // The value is a diameter here: 30 typed at h 100 puts the ends at h 85 and 115 with radius
    // 15. In the other branch 30 is the radius and the first point lies at h 130.
    if (method == 1) {
        block->fFirstPoint = CoordPoint(point.v, point.h - d / 2);
        block->fSecondPoint = CoordPoint(point.v, point.h + d / 2);
        block->fCenter = point;
        block->fRadius = d / 2;
    } else {
        block->fCenter = point;
        block->fFirstPoint = CoordPoint(point.v, point.h + d);
        block->fRadius = d;
    }
    block->fExtent = AroundCentre(point, block->fRadius);
    return true;
}

bool QLCircleTool::setupSketcherBlockForEllipseCreationViaDoubleClick(
    LongEllipSketchBlock* block, const CoordPoint& point)
{
    float width = 0, height = 0;
    if (!block || !AskShapeSize(activeLayer(), ToolString("Ellipse"), &width, &height))
        return false;
    // While this flag is set the update leaves the size palette alone, since the size was typed
    // and there is no drag to report.
    m_creatingObjectViaDoubleClick = true;
    block->fMethod = 0;
    block->fAnchor = point;
    // Passes a point half the size away from the anchor, as if the mouse had been dragged there:
    // width 40 and height 20 give offsets of 20 in h and 10 in v.
    updateEllipseSketcherBlock(block, CoordPoint(point.v + height / 2, point.h + width / 2));
    m_creatingObjectViaDoubleClick = false;
    return true;
}

// The casts depend on the tool id alone, so each id must be paired here with the block type its do
// method creates. A new construction needs matching cases here, in doItsStuff and in
// overlayViewDrawRect.
void QLCircleTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    if (!block)
        return;
    switch (toolId()) {
    case -366:
        updateParallelCircle(static_cast<PerpLineSkPBlock*>(block), point);
        break;
    case -365:
        updateEllipseSketcherBlock(static_cast<LongEllipSketchBlock*>(block), point);
        break;
    case -363:
        if (m_drawRadius)
            updateCircleBy3PointRadius(static_cast<LongCircleInfo*>(block), point);
        else
            updateCircleBy3Point(static_cast<LongCircleInfo*>(block), point);
        break;
    case -362:
    case -361:
        updateCircle(static_cast<LongCircleInfo*>(block), point);
        break;
    default:
        break;
    }
}

// For method 0 the mouse lies on the circle and the centre stays put. For method 1 the centre is
// the midpoint of the first point and the mouse: ends at h 10 and 30 on the same v give centre h
// 20 and radius 10.
void QLCircleTool::circCalcExtent(const CoordPoint& point, LongCircleInfo* block)
{
    if (block->fMethod == 0) {
        block->fFirstPoint = point;
        block->fRadius = PointLength(block->fCenter - point);
    } else if (block->fMethod == 1) {
        const CoordPoint f = block->fFirstPoint;
        block->fCenter = CoordPoint(f.v + (point.v - f.v) / 2, f.h + (point.h - f.h) / 2);
        block->fSecondPoint = point;
        block->fRadius = PointLength(block->fCenter - point);
    }
    block->fExtent = AroundCentre(block->fCenter, block->fRadius);
}

void QLCircleTool::updateCircle(LongCircleInfo* block, const CoordPoint& mouse)
{
    CoordPoint point = mouse;
    // Shift constrains the drag about the point that stays fixed: the centre for method 0, the
    // first end of the diameter for method 1. The constraint comes before the circle is computed,
    // so preview and palette agree.
    const CoordPoint reference = block->fMethod == 0 ? block->fCenter : block->fFirstPoint;
    if (block->fModifierKey & ModifierFlag::Shift)
        ConstrainToAxisOrDiagonal(point, reference);
    circCalcExtent(point, block);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive() && !m_creatingObjectViaDoubleClick)
        palette.showCircleSizeForLocation(point, block->fMethod, reference, point);
}

void QLCircleTool::updateCircleBy3PointRadius(LongCircleInfo* block, const CoordPoint& point)
{
    block->fSecondPoint = point;
    block->fExtent = SpanRect(block->fFirstPoint, point);
}

// When no circle passes through the three points, as when they lie on a line, the block keeps the
// last circle found. m_circleComputed stays false until one has been found, which stops an empty
// block from being drawn or saved.
void QLCircleTool::updateCircleBy3Point(LongCircleInfo* block, const CoordPoint& point)
{
    CoordPoint centre;
    float radius = 0;
    if (!CircleFromThreePoints(centre, radius, block->fFirstPoint, block->fSecondPoint, point))
        return;
    block->fCenter = centre;
    block->fRadius = radius;
    block->fThirdPoint = point;
    block->fExtent = AroundCentre(centre, radius);
    m_circleComputed = true;
}

void QLCircleTool::updateEllipseSketcherBlock(LongEllipSketchBlock* block, const CoordPoint& point)
{
    TrackEllipSketchBlock(block, point, activeLayer(), frame());
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive() && !m_creatingObjectViaDoubleClick)
        palette.showRectSizeForLocation(point, block->fExtent.Width(), block->fExtent.Height());
}

void QLCircleTool::updateParallelCircle(PerpLineSkPBlock* block, const CoordPoint& mouse)
{
    CoordPoint point = mouse;
    if (block->fModifierKey & ModifierFlag::Shift)
        ConstrainToAxisOrDiagonal(point, block->fCenter);
    // The end point is stored before the grid snap, so it records the mouse position after the
    // Shift constraint, while the radius is sized from the point whose distance to the centre has
    // been snapped.
    block->fEnd = point;
    SnapPointDistanceToGrid(block->fCenter, &point, FrameGridRecord(frame()));
    SizeConcentricBlock(block, point);
}

void QLCircleTool::saveShape(CQLShape* shape)
{
    if (!shape)
        return;
    SaveCreatedShape(activeLayer(), shape);
}

// Redraws the whole overlay whatever the block holds, so the previous preview and its construction
// lines are wiped too.
void QLCircleTool::updateFeedbackForSketcherBlock(GenericSketcherBlock*)
{
    InvalidateWholeOverlay(overlayView());
}

// Previews are temporary shapes built on the stack from the current block and dropped after
// drawing; nothing is added to the layer here.
void QLCircleTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    if (!m_feedbackParams)
        return;
    Layer* layer = activeLayer();
    switch (toolId()) {
    case -361:
    case -362: {
        auto* block = static_cast<LongCircleInfo*>(m_feedbackParams);
        // The circle is built from a copy, so constructing the preview cannot alter the block that
        // tracking is still updating.
        LongCircleInfo copy = *block;
        if (copy.fRadius > 0) {
            CQLCircle preview(&copy);
            DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
        }
        // In method 0 the second point is still the click at the centre, so this line shows the
        // radius; in method 1 it shows the diameter.
        const CoordPoint line[2] = {block->fFirstPoint, block->fSecondPoint};
        DrawConstructionLines(context, layer, line, 2, scrollOffset());
        break;
    }
    case -363: {
        auto* block = static_cast<LongCircleInfo*>(m_feedbackParams);
        if (m_drawRadius) {
            const CoordPoint line[2] = {block->fFirstPoint, block->fSecondPoint};
            DrawConstructionLines(context, layer, line, 2, scrollOffset());
            break;
        }
        if (m_circleComputed) {
            LongCircleInfo copy = *block;
            CQLCircle preview(&copy);
            DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
        }
        const CoordPoint line[3] = {block->fFirstPoint, block->fSecondPoint, block->fThirdPoint};
        DrawConstructionLines(context, layer, line, 3, scrollOffset());
        break;
    }
    case -365: {
        auto* block = static_cast<LongEllipSketchBlock*>(m_feedbackParams);
        const CoordRect& r = block->fExtent;
        // An extent with its edges reversed is not drawn; one of zero width or height still
        // passes.
        if (r.right >= r.left && r.bottom >= r.top) {
            CQLEllipse preview(*block);
            DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
        }
        break;
    }
    case -366: {
        auto* block = static_cast<PerpLineSkPBlock*>(m_feedbackParams);
        // The last argument is a point on the circle, directly to the right of the centre at the
        // distance of the radius.
        CQLCircle preview(*block, block->fCenter, block->fRadius,
            CoordPoint(block->fCenter.v, block->fCenter.h + block->fRadius));
        DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
        const CoordPoint line[2] = {block->fCenter, block->fEnd};
        DrawConstructionLines(context, layer, line, 2, scrollOffset());
        break;
    }
    default:
        break;
    }
}

// Escape is refused during the first phase of a three-point circle, unless a click may start a
// shape.
bool QLCircleTool::allowEscapeButtonCancelling() const
{
    return allowClickToStartShape() || !m_drawRadius;
}

unsigned QLCircleTool::cursorMode() const
{
    return toolId() == -366 ? 2 : QLOptionFlagHandlingModalMouseSketcherTool::cursorMode();
}

void QLCircleTool::setupDefaultCursorPromptSettings()
{
    if (toolId() != -366)
        return;
    SetUpClickPrompt("Click Circle");
}

void QLCircleTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLOptionFlagHandlingModalMouseSketcherTool::processMouseMoveEvent(event);
    if (toolId() != -366 || !view())
        return;
    MovePromptToEvent(view(), event);
}

// The factories hand out shared pointers, which doItsStuff needs in order to lock a reference to
// its own tool.
void RegisterCircleTools()
{
    QLToolsController::registerToolClass(QStringLiteral("QLCircleTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLCircleTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLPEllipseTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLPEllipseTool>(view, frame);
        });
}
