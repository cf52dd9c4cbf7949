/*
 * Runs a polygon sketch as one nested mouse loop and turns the collected vertices into a polygon
 * shape. The sketch block lives on the stack of doItsStuff, and m_pb points to it while the loop
 * runs, so the vertex, feedback and drawing methods share one state and return early once that
 * pointer is null. Mouse movement constrains the current point, clicks append or remove vertices,
 * and the overlay draws the result from the same block. Setup must come before the loop, and shape
 * creation before m_pb is cleared.
 */
#include "app/tools/creation/QLPolylineTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLOverlayView.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/GridSnap.h"
#include "engine/shapes/ShapeHelpers.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>

namespace {

constexpr quint16 kDeleteKey = 51;
constexpr quint16 kForwardDeleteKey = 117;

// Tests a square rather than a circle, edges included: with tolerance 3, an offset of (3, 3) still
// counts as a hit.
bool WithinSquare(const CoordPoint& p, const CoordPoint& q, float tolerance)
{
    return std::fabs(p.v - q.v) <= tolerance && std::fabs(p.h - q.h) <= tolerance;
}

// Reads the event being processed now, since the one passed to doItsStuff is merely the press that
// began the sketch. Without a current event it counts as a single click.
int CurrentClickCount()
{
    const ToolEvent* current = AppKitServices::eventSource().currentEvent();
    return current ? current->clickCount() : 1;
}

} // namespace

bool QLPolylineTool::doItsStuff(const ToolEvent& event)
{
    // Holds a reference so the tool outlives the nested loop and the delegate call, even if its
    // owner lets go of it meanwhile.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool inherited = QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    const CoordPoint start = initialLPointForEvent(event);
    PolySketchBlock block;
    setupPolylineSketcher(&block, start);

    const bool clickToStart = allowClickToStartShape();
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());

    enum class End { Finish, Create, Cancel };
    End end = End::Cancel;
    bool movedOnce = false;
    int16_t phase = 1;
    CoordPoint old = start;
    CoordPoint next = start;
    for (;;) {
        quint64 modifiers = 0;
        quint16 keyCode = 0;
        uint8_t moved = 0;
        const int result = modalLMouse(
            63, &old, &next, &phase, false, true, false, 0, &modifiers, &keyCode, &moved);
        if (result != 0) {
            end = End::Cancel;
            break;
        }
        // Must be stored before the point is updated, because the angle and grid constraints read
        // the modifiers from the block.
        block.fModifierKey = modifiers;
        if (keyCode == kDeleteKey || keyCode == kForwardDeleteKey) {
            // The start vertex can't be deleted, so the list never becomes empty and the count - 1
            // index below stays valid.
            if (block.fVertices.GetCount() >= 2) {
                updateFeedback();
                removePointFromSketcher(block.fVertices.GetCount() - 1);
                // The rubber band now hangs from the previous vertex, so the point is constrained
                // again from there. The feedback calls on either side invalidate the old and the
                // new area.
                updateBlockAndShowSizeForPoint(&next);
                updateFeedback();
            }
        } else if (moved) {
            updateFeedback();
            updateBlockAndShowSizeForPoint(&next);
            movedOnce = true;
            updateFeedback();
        }
        if (phase != 2)
            continue;
        // A click before any movement either leaves the sketch running, when click-to-start is
        // allowed, or finishes the tool without a shape.
        if (!movedOnce) {
            if (clickToStart)
                continue;
            end = End::Finish;
            break;
        }
        const int clicks = CurrentClickCount();
        const float tolerance = hitTolerance();
        const uint64_t count = block.fVertices.GetCount();
        // The last vertex is tested before the first. The second click of a double click lands
        // here and creates the shape without a duplicate vertex, while a single click takes the
        // last vertex out again.
        if (WithinSquare(next, block.fVertices[count - 1], tolerance)) {
            if (count == 1) {
                end = End::Finish;
                break;
            }
            if (clicks != 1) {
                end = End::Create;
                break;
            }
            updateFeedback();
            removePointFromSketcher(count - 1);
            updateFeedback();
            continue;
        }
        // Closing sets the flag and doesn't append the start point again: A, B, C and a click on A
        // keep three vertices. With two vertices the click falls through and adds a point.
        if (count >= 3 && WithinSquare(next, block.fVertices[0], tolerance)) {
            block.fClosed = 1;
            end = End::Create;
            break;
        }
        addPointToSketcher(next);
        // A double click whose second click lands outside the tolerance still ends the sketch,
        // with that point included.
        if (clicks > 1) {
            end = End::Create;
            break;
        }
    }

    palette.hide();
    removeOverlayeView();
    m_preview.reset();
    bool answer = inherited;
    if (end == End::Finish) {
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        answer = false;
    } else if (end == End::Create) {
        createPolygonShape();
    }
    // Cleared last because createPolygonShape reads it, and before returning because the block
    // dies with this call.
    m_pb = nullptr;
    return answer;
}

void QLPolylineTool::setupPolylineSketcher(PolySketchBlock* block, const CoordPoint& start)
{
    if (!block)
        return;
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    block->fID = CQLPolygonShape::kTypeId;
    block->fMethod = 0;
    block->fClosed = toolId() == -391 ? 1 : 0;
    block->fVertices.SetCount(0);
    block->fVertices.Append(start);
    block->fCurrent = start;
    block->fExtent = CoordRect(start, start);
    block->fModifierKey = 0;
    if (document) {
        block->fPenModel = *document->GetPenModel();
        block->fFillModel = *document->GetFillModel();
        block->fPenShape = document->GetPenStyle();
    }
    m_pb = block;
    m_preview.reset();
}

// Grows the extent by union, which is enough while vertices are being added; the moving point
// isn't part of it until it is appended.
void QLPolylineTool::addPointToSketcher(const CoordPoint& point)
{
    if (!m_pb)
        return;
    m_pb->fExtent.Union(point);
    m_pb->fVertices.Append(point);
}

void QLPolylineTool::removePointFromSketcher(uint64_t index)
{
    if (!m_pb || index >= m_pb->fVertices.GetCount())
        return;
    TDynamicArray<CoordPoint>& v = m_pb->fVertices;
    for (uint64_t i = index; i + 1 < v.GetCount(); ++i)
        v[i] = v[i + 1];
    v[v.GetCount() - 1] = CoordPoint();
    v.SetCount(v.GetCount() - 1);
    // A union can't shrink, so the extent is rebuilt from the remaining vertices.
    m_pb->fExtent = BoundsOfPoints(v);
    // The count has already dropped here, so equality means the tail was removed: index 3 of 4
    // vertices leaves a count of 3 and keeps the preview. Removing an earlier vertex shifts the
    // later ones, so the preview is discarded.
    if (index != v.GetCount())
        m_preview.reset();
}

void QLPolylineTool::updateBlockAndShowSizeForPoint(CoordPoint* point)
{
    if (!m_pb || !point || m_pb->fVertices.GetCount() == 0)
        return;
    // The unconstrained position is kept for the size palette, as the point itself is overwritten
    // below.
    const CoordPoint mouse = *point;
    const CoordPoint last = m_pb->fVertices[m_pb->fVertices.GetCount() - 1];
    ConstrainToDocumentAngleSnap(activeLayer(), m_pb->fModifierKey, last, point);
    if (m_pb->fModifierKey & ModifierFlag::Option)
        SnapPointDistanceToGrid(last, point, FrameGridRecord(frame()));
    m_pb->fCurrent = *point;
    if (!m_pb->fClosed)
        m_pb->fFillModel.fFillType = 0;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showLineSizeForLocation(mouse, last, *point, std::nullopt);
}

// Covers the vertices plus the moving point. Call it before and after a change, or the old
// outline's area isn't invalidated.
void QLPolylineTool::updateFeedback()
{
    if (!m_pb || m_pb->fVertices.GetCount() == 0)
        return;
    CoordRect r = m_pb->fExtent;
    r.Union(m_pb->fCurrent);
    invalidateOverlayViewRect(r);
}

void QLPolylineTool::invalidateOverlayViewRect(const CoordRect& rect)
{
    InvalidateSketchFeedback(overlayView(), activeLayer(), rect, scrollOffset());
}

float QLPolylineTool::hitTolerance() const
{
    Layer* layer = activeLayer();
    if (!layer)
        return 3;
    int half = 0;
    if (m_pb)
        half = GetDevicePenWidth(&m_pb->fPenModel, GlobalsOf(layer), layer) >> 1;
    // Half the pen width takes over from 4 pixels up: width 7 halves to 3 and gives 3, width 12
    // gives 6. The result is converted to layer units to match the vertices.
    return layer->SurfaceToModelLength(half < 4 ? 3 : half);
}

bool QLPolylineTool::createPolygonShape()
{
    Layer* layer = activeLayer();
    if (!m_pb || !layer)
        return false;
    const CoordRect& e = m_pb->fExtent;
    // Nothing is created from fewer than three vertices or when all of them coincide; a flat
    // extent, as of points on one horizontal line, is accepted.
    if ((e.top == e.bottom && e.left == e.right) || m_pb->fVertices.GetCount() < 3)
        return false;
    if (!m_pb->fClosed)
        m_pb->fFillModel.fFillType = 0;
    SaveCreatedShape(layer, new CQLPolygonShape(*m_pb));
    return true;
}

void QLPolylineTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    if (!m_pb || !layer || m_pb->fVertices.GetCount() == 0)
        return;
    // One vertex doesn't make a polygon yet, so a temporary line to the moving point is drawn, and
    // nothing while both coincide.
    if (m_pb->fVertices.GetCount() < 2) {
        LongLineSkPBlock line;
        line.fID = 1;
        line.fStart = m_pb->fVertices[0];
        line.fEnd = m_pb->fCurrent;
        line.fPenModel = m_pb->fPenModel;
        line.fPenShape = m_pb->fPenShape;
        line.fExtent = CoordRect(line.fStart, line.fEnd);
        if (line.fStart == line.fEnd)
            return;
        std::unique_ptr<CQLLineShape> shape(CreateLineShapeFromSketchBlock(&line));
        if (shape)
            DrawSketchFeedback(context, frame(), layer, shape.get(), scrollOffset());
        return;
    }
    // The preview shape is kept between draws; only new vertices are converted.
    CQLPolygonShape* shape = m_preview.sync(*m_pb, &m_pb->fCurrent);
    if (shape)
        DrawSketchFeedback(context, frame(), layer, shape, scrollOffset());
}

void RegisterPolylineTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLPolylineTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            // Shared ownership is required: doItsStuff locks a weak reference to itself.
            return std::make_shared<QLPolylineTool>(view, frame);
        });
}
