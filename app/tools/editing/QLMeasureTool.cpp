/*
 * Measures the distance between two points by dragging, without adding a shape to the document.
 * doItsStuff creates a line block for the gesture and callModalLMouse loops over modalLMouse,
 * which handles one event at a time. Each movement updates the block, marks the overlay for
 * redrawing and refreshes a floating window with the distance. The block is a member because
 * drawing and text read it from there while the loop runs. Outside a drag, a shared image cursor
 * follows the mouse and jumps to snap points.
 */
#include "app/tools/editing/QLMeasureTool.h"

#include "app/tools/framework/QLImageCursor.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/Snapping.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/actions/DrawForDragAction.h"
#include "engine/dimensions/CQLMeasureShape.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace {

MeasureLineRenderer& Renderer()
{
    // Empty until a renderer is set, and overlayViewDrawRect then draws the line itself.
    static MeasureLineRenderer renderer;
    return renderer;
}

QPointF Rounded(QPointF p)
{
    // Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

} // namespace

void SetMeasureLineRenderer(MeasureLineRenderer renderer)
{
    Renderer() = std::move(renderer);
}

QLMeasureTool::~QLMeasureTool()
{
    // The timer belongs to the application's event source and not to this object, so it would go
    // on running after the tool is gone.
    if (m_autoscrollActive)
        AppKitServices::eventSource().stopPeriodicEvents();
}

void QLMeasureTool::activate()
{
    QLSketcherTool::activate();
    enableMouseMovementsProcessing();
    QLImageCursor& cursor = QLImageCursor::shared();
    cursor.setScrollView(enclosingScrollView());
    QImage image;
    if (const auto data = Bundle::mainBundle().imageDataForResource(QStringLiteral("Measure")))
        image.loadFromData(*data);
    // Set even when the resource is missing: the cursor is shared, and an empty image replaces
    // whatever an earlier user left in it.
    cursor.setImage(image);
    cursor.activate();
}

void QLMeasureTool::finish()
{
    m_floatingMeasure.reset();
    QLImageCursor::shared().deactivate();
    disableMouseMovementsProcessing();
    QLSketcherTool::finish();
}

void QLMeasureTool::windowDidBecomeKey()
{
    QLSketcherTool::windowDidBecomeKey();
    // Being shared, the cursor may have been tied to another scroll view in the meantime, so it is
    // tied to this one again.
    QLImageCursor::shared().setScrollView(enclosingScrollView());
}

void QLMeasureTool::windowDidResignKey()
{
    QLSketcherTool::windowDidResignKey();
    QLImageCursor::shared().deactivate();
}

bool QLMeasureTool::dbSnapToPoint(const CoordPoint& p, CoordPoint* q)
{
    CDocument* document = frame() ? frame()->GetDocument() : nullptr;
    if (!document)
        return false;
    // The first visible layer that offers a snap wins, even if a later layer has a nearer point.
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext())
        if ((layer->GetFlags() & Layer::kVisibleFlag)
            && dbNearestLPoint(layer, p, q, kSnapToAnyPoint))
            return true;
    return false;
}

bool QLMeasureTool::dbNearestLPoint(Layer* layer, const CoordPoint& p, CoordPoint* q, uint16_t type)
{
    Layer* active = activeLayer();
    // The active layer's unit ratio is passed along with the point; 1/1 stands in when no layer is
    // active.
    const LongRatio activeRatio = active ? active->GetUnitRatio() : LongRatio {1, 1};
    return SnapToLayerObjects(layer, p, q, activeRatio, type);
}

void QLMeasureTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    const QPointF location = v->convertPointFromEvent(event);
    CoordPoint model = layerPointForViewPoint(location, false);
    QPointF cursorPoint = Rounded(location);
    QLDocumentScrollView* scroll = enclosingScrollView();
    // Snapping applies only inside the visible part of the document and is suspended by Command.
    // Outside it, the cursor keeps the plain rounded location.
    if (scroll && scroll->documentVisibleRect().contains(location)) {
        if (!event.hasCommandModifier()) {
            CoordPoint snapped;
            if (dbSnapToPoint(model, &snapped))
                model = snapped;
        }
        // Computed back from the model point, so the cursor image sits on the snapped point and
        // not under the physical mouse.
        cursorPoint = surfacePointForLayerPoint(model);
    }
    tellDelegate(model);
    if (mouseEntered())
        updateMouseRelatedUIForPoint(cursorPoint);
}

void QLMeasureTool::handleMouseEntered(const ToolEvent& event)
{
    QLImageCursor& cursor = QLImageCursor::shared();
    cursor.activate();
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    const QPointF location = v->convertPointFromEvent(event);
    // The image is not moved while another window lies under the mouse, though the delegate still
    // gets the position below.
    if (!mouseIsOverOtherWindow())
        cursor.updateWithPoint(Rounded(location));
    tellDelegate(layerPointForViewPoint(location, false));
}

void QLMeasureTool::handleMouseExited(const ToolEvent&)
{
    QLImageCursor::shared().deactivate();
}

void QLMeasureTool::updateMouseRelatedUIForPoint(QPointF point)
{
    QLImageCursor& cursor = QLImageCursor::shared();
    if (cursor.active())
        cursor.updateWithPoint(point);
}

void QLMeasureTool::stopPeriodicEvents()
{
    AppKitServices::eventSource().stopPeriodicEvents();
    m_autoscrollActive = false;
    m_lastDragEvent.reset();
}


// Handles a single event and reports the phase: 1 for a press, 2 for a release, 0 for a drag, a
// modifier change or a timer tick. It returns 0 in all cases, so callers end their loop by the
// phase.
int QLMeasureTool::modalLMouse(uint16_t snapControl, CoordPoint* oldLPoint, CoordPoint* newLPoint,
    int16_t* trackPhase, bool, bool allowMovingOutsideLimitRect, quint64* modifiers,
    uint8_t* didMouseMove)
{
    EventSource& source = AppKitServices::eventSource();
    EventMask mask = EventMasks::LeftMouseDown | EventMasks::LeftMouseUp
        | EventMasks::LeftMouseDragged | EventMasks::Periodic;
    // Modifier changes are asked for only when the caller has somewhere to put them; otherwise
    // they would wake the loop for nothing.
    if (modifiers)
        mask |= EventMasks::FlagsChanged;
    const std::optional<ToolEvent> next = source.next(mask, EventSource::Forever);
    bool moved = false;
    if (!next) {
        // No more events: the mouse is taken to be up.
        *trackPhase = 2;
    } else {
        const ToolEvent& event = *next;
        switch (event.type()) {
        case EventType::LeftMouseDown:
            *trackPhase = 1;
            break;
        case EventType::LeftMouseUp:
            // A release leaves the point alone, so the measurement ends where the last drag event
            // put it.
            if (m_autoscrollActive)
                stopPeriodicEvents();
            *trackPhase = 2;
            break;
        case EventType::LeftMouseDragged: {
            QLDocumentScreenView* v = view();
            const QPointF location = v ? v->convertPointFromEvent(event) : event.locationInWindow();
            *newLPoint = layerPointForViewPoint(location, !allowMovingOutsideLimitRect);
            // Both the caller's snap bit and the absence of Command are needed, so Command gives a
            // free end point during the drag.
            if ((snapControl & kSnapObjectsBit) && !event.hasCommandModifier()) {
                CoordPoint snapped;
                if (dbSnapToPoint(*newLPoint, &snapped))
                    *newLPoint = snapped;
            }
            // Compared after snapping: a mouse that wobbles around one snap point gives the same
            // point each time and counts as not moved.
            moved = !(*newLPoint == *oldLPoint);
            QLDocumentScrollView* scroll = enclosingScrollView();
            if (!scroll || scroll->documentVisibleRect().contains(Rounded(location))) {
                // Back inside the visible area, the timer is no longer needed.
                if (m_autoscrollActive)
                    stopPeriodicEvents();
            } else if ((snapControl & kSnapAutoscrollBit) && moved && !m_autoscrollActive) {
                // Drag events stop when the mouse is held still, so a timer tick every 0.1 s keeps
                // the view scrolling. The flag keeps a second timer from being started.
                source.startPeriodicEvents(0.1, 0.1);
                m_autoscrollActive = true;
                autoscroll();
                m_lastDragEvent = event;
            }
            *oldLPoint = *newLPoint;
            *trackPhase = 0;
            break;
        }
        case EventType::FlagsChanged:
            *trackPhase = 0;
            break;
        case EventType::Periodic:
            // Once the view cannot scroll any further, the ticks are ended.
            if (!autoscroll())
                stopPeriodicEvents();
            moved = !(*newLPoint == *oldLPoint);
            *oldLPoint = *newLPoint;
            *trackPhase = 0;
            break;
        default:
            break;
        }
        if (modifiers)
            *modifiers = event.modifierFlags();
    }
    if (didMouseMove)
        *didMouseMove = moved ? 1 : 0;
    return 0;
}

// Repeats the single step until it reports endPhase. The overlay, the floating window and the
// hiding of the cursor wait for the first movement, so a click without a drag shows none of them.
int QLMeasureTool::callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint,
    CoordPoint* nextPoint, int16_t endPhase, LongLineSkPBlock* block,
    bool allowOptionClickCancelling, bool allowMovingOutsideLimitRect)
{
    bool started = false;
    int result = 0;
    for (;;) {
        int16_t phase = 0;
        quint64 modifiers = 0;
        uint8_t moved = 0;
        // The step moves its old point along; the loop keeps the one of the last movement.
        CoordPoint old = *prevPoint;
        result = modalLMouse(snapControl, &old, nextPoint, &phase, allowOptionClickCancelling,
            allowMovingOutsideLimitRect, &modifiers, &moved);
        if (result != 0)
            break;
        if (moved) {
            if (block)
                block->fModifierKey = modifiers;
            // Runs once per gesture, and before the first update, because the feedback calls below
            // need the overlay and the window.
            if (!started) {
                started = true;
                QLImageCursor::shared().deactivate();
                setupOverlayView();
                m_floatingMeasure = QLMeasureWindow::make();
            }
            updateFeedbackForPoint(*nextPoint, block);
            updateMeasureText();
            tellDelegate(*nextPoint);
            *prevPoint = *nextPoint;
        }
        // Tested after the movement is handled, so a step that both moves and ends is still shown
        // and kept in prevPoint.
        if (phase == endPhase)
            break;
    }
    // Undoes only what the first movement set up. The cursor returns at the last measured point,
    // which may be a snapped one.
    if (started) {
        removeOverlayeView();
        if (m_floatingMeasure)
            m_floatingMeasure->hide();
        m_floatingMeasure.reset();
        QLImageCursor& cursor = QLImageCursor::shared();
        cursor.activate();
        cursor.updateWithPoint(surfacePointForLayerPoint(*nextPoint));
    }
    return result;
}

bool QLMeasureTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLSketcherTool::doItsStuff(event);
    QLDocumentScreenView* v = view();
    CoordPoint start = layerPointForViewPoint(
        v ? v->convertPointFromEvent(event) : event.locationInWindow(), false);
    CoordPoint snapped;
    if (dbSnapToPoint(start, &snapped))
        start = snapped;
    auto block = std::make_unique<LongLineSkPBlock>();
    block->fModifierKey = 0;
    // Both ends begin at the press, so a gesture without movement leaves the end equal to the
    // start, which the return value relies on.
    block->fStart = block->fEnd = start;
    block->fLineFlag = 1;
    block->fAngleStep = 0;
    block->fPenModel.SetWidth(1);
    block->fPenModel.fRed = 1;
    block->fPenModel.fGreen = 0;
    block->fPenModel.fBlue = 0;
    block->fPenModel.fOpacity = 1;
    block->fPenModel.fFillType = 1;
    block->fPenModel.fFillIndex = 10;
    block->fPenModel.SetEndCap1(8);
    block->fPenModel.SetEndCap2(6);
    // The block must be in the member before the loop starts: the text update and the overlay
    // drawing find it there, while the loop gets only a plain pointer to it.
    m_feedbackParams = std::move(block);
    CoordPoint previous = start;
    CoordPoint next = start;
    const int loop = callModalLMouse(kSnapObjectsBit | kSnapAutoscrollBit, &previous, &next, 2,
        m_feedbackParams.get(), true, false);
    // Copied out first, as the next line destroys the block.
    const CoordPoint end = m_feedbackParams->fEnd;
    m_feedbackParams.reset();
    if (loop != 0)
        return false;
    // A drag that ends away from its start counts as handled. One that comes back to exactly the
    // start is treated like a click and gives the base class's result.
    return end == start ? result : true;
}

void QLMeasureTool::updateFeedbackForPoint(const CoordPoint& point, LongLineSkPBlock* block)
{
    QLOverlayView* overlay = overlayView();
    // Marks the area of the previous line before it is replaced, so the old line is erased.
    if (overlay && !m_previousInvalidationRect.isEmpty())
        overlay->setNeedsDisplayInRect(m_previousInvalidationRect);
    if (!block)
        return;
    block->fEnd = point;
    // The extent is ordered whichever way the drag goes: from v 10, h 40 to v 30, h 5 it is top
    // 10, left 5, bottom 30, right 40.
    block->fExtent
        = CoordRect(std::min(block->fStart.v, point.v), std::min(block->fStart.h, point.h),
            std::max(block->fStart.v, point.v), std::max(block->fStart.h, point.h));
    Layer* layer = activeLayer();
    if (!layer)
        return;
    const CRect s = layer->ModelToSurfaceRect(block->fExtent);
    const QPointF scroll = scrollOffset();
    // The margin of 16 on each side leaves room for the pen and end marks. It also keeps a level
    // line, whose extent has no height, from giving an empty rectangle: it becomes 32 high.
    m_previousInvalidationRect = QRectF(s.left - scroll.x() - 16, s.top - scroll.y() - 16,
        s.right - s.left + 32, s.bottom - s.top + 32);
    if (overlay)
        overlay->setNeedsDisplayInRect(m_previousInvalidationRect);
}

void QLMeasureTool::updateMeasureText()
{
    LongLineSkPBlock* block = m_feedbackParams.get();
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document)
        return;
    const double d = CoordPointDistance(block->fStart, block->fEnd);
    // Text and position are kept in members as well, and are computed even when there is no
    // floating window.
    m_lastDistanceText = MeasureDistanceText(
        FormatDimValue(0, layer->IsHideMetricUnits(), 0, layer, d, document->GetDimUnitDS()));
    QPointF pointer = surfacePointForLayerPoint(block->fEnd);
    // The window is placed in screen coordinates, so the view's origin is taken off before mapping
    // to global.
    if (QLDocumentScreenView* v = view())
        pointer = v->mapToGlobal(pointer - v->viewOrigin());
    const QSizeF size = m_floatingMeasure ? m_floatingMeasure->size() : QSizeF();
    // The signed differences tell which way the line runs from its start: a drag to the left gives
    // a negative h difference.
    m_lastWindowPosition = MeasureWindowOrigin(
        pointer, block->fEnd.h - block->fStart.h, block->fEnd.v - block->fStart.v, size);
    if (!m_floatingMeasure)
        return;
    m_floatingMeasure->setDistance(m_lastDistanceText);
    m_floatingMeasure->setPosition(m_lastWindowPosition);
    // Shown only after its text and position are set, so it first appears with the right distance
    // in the right place.
    if (!m_floatingMeasure->isVisible())
        m_floatingMeasure->show();
}

void QLMeasureTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    LongLineSkPBlock* block = m_feedbackParams.get();
    Layer* layer = activeLayer();
    if (!block || !layer)
        return;
    const QPointF scroll = scrollOffset();
    if (Renderer()) {
        // A custom renderer gets both ends in overlay coordinates, with scrolling already
        // subtracted, and replaces the drawing below entirely.
        const QPointF from = surfacePointForLayerPoint(block->fStart) - scroll;
        const QPointF to = surfacePointForLayerPoint(block->fEnd) - scroll;
        Renderer()(context, *block, from, to, float(layer->GetScale()));
        return;
    }
    // A temporary measure line from the block, with its pen and end marks.
    StdFrame* f = frame();
    // Without a frame the line is drawn at zoom 1.
    const float zoom = f ? f->GetZoom() : 1.0f;
    ZoomedTransformedScaledQuartzIS is(context, zoom, zoom * layer->GetDrawingScale());
    is.Translate(float(-scroll.x()), float(-scroll.y()));
    // This shape lives only for this call and is not added to the layer. It still needs the layer
    // as its surface manager and computed extents before it is drawn.
    CQLMeasureShape line(block);
    line.SetSurfaceManager(layer);
    line.RecalcExtents();
    DrawForDragAction draw(layer, &is);
    draw.ApplyToShape(&line);
}

void RegisterMeasureTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLMeasureTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLMeasureTool>(view, frame);
        });
}
