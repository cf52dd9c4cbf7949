/*
 * Turns clicks and mouse moves into a linear dimension by stepping the picking state: 1 waits for
 * the first point, 2 and 3 for the second, 4 and 5 for the anchor, and 6 means complete.
 * doItsStuff handles a click: it builds a fresh block and calls the picking methods, which write
 * points into the block and advance the state. The overlay draws from the same block and state
 * while the modal picks run. In the chained and baseline modes a finished dimension leaves state
 * 2, so the next click gives a second point at once.
 */
#include "app/tools/creation/QLLineDimensionTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kAddToSelectionFlags = 157;

bool IsShapeOfLayer(Layer* layer, CQLShape* shape)
{
    // Compares addresses without reading the shape, so a pointer to a shape that is already gone
    // can be tested.
    for (CQLShape* s = layer ? layer->GetFirstShape() : nullptr; s; s = s->fNext)
        if (s == shape)
            return true;
    return false;
}

} // namespace

QLLineDimensionTool::~QLLineDimensionTool() = default;

int QLLineDimensionTool::kindForToolId(int64_t id)
{
    // 540 gives 65, 541 gives 66, 542 gives 67 and 543 gives 68.
    return id >= 540 && id <= 543 ? int(id - 475) : 0;
}

void QLLineDimensionTool::activate()
{
    QLDimensionTool::activate();
    setupOverlayView();
}

void QLLineDimensionTool::finish()
{
    QLDimensionTool::finish();
    // The prompt is shared between tools, so the placement that state 5 may have set is undone
    // here.
    QLCursorPrompt::sharedCursorPrompt().setPlacedBelowPointer(false);
    removeOverlayeView();
}

QString QLLineDimensionTool::cursorStringForState(int32_t state) const
{
    switch (state) {
    case 1:
        return ToolString(toolId() == 543 ? "Click Line/Edge" : "1st Point");
    case 2:
    case 3:
        return ToolString(dimMode() == 1 ? "2nd Point" : "Next Point");
    case 5:
        return ToolString("Anchor");
    default:
        return QString();
    }
}

bool QLLineDimensionTool::promptBelowPointerInState(int32_t state) const
{
    return state == 5 && toolId() != 541;
}

int16_t QLLineDimensionTool::dimMode() const
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    // A stored 7 ends up as mode 3; a negative value or a missing document gives mode 1.
    const int16_t mode = document ? document->fAttributes.fDimensionMode : 0;
    // Only the three modes of the document window's control are known.
    return int16_t(std::clamp<int>(mode, 0, 2) + 1);
}

bool QLLineDimensionTool::doItsStuff(const ToolEvent& event)
{
    // Keeps the tool alive to the end of this call even if its owner lets go of it during the
    // modal picks.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool result = QLDimensionTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return result;
    const CoordPoint p = initialLPointForEvent(event);
    // After a chained or baseline dimension the state is 2, and the start point saved then is
    // kept; otherwise the click gives it.
    if (isFirstDim() || pickingState() <= 1)
        m_startPoint = p;
    // Needs m_startPoint, and has to come before pickFirstPoint, as checkEdgePoint writes into the
    // block.
    setupLineDimSketcherBlock();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());

    if (pickingState() > 1) {
        secondPointPicked(p);
    } else {
        if (!pickFirstPoint(p))
            return result;
        // A miss that merely beeped also answers true but leaves state 1, so the state decides.
        if (pickingState() == 2)
            pickSecondPoint();
    }
    if (pickingState() == 4) {
        setupRotationAngle();
        pickAnchorPoint();
    }
    if (pickingState() == 6) {
        LineDimSketchPB& b = *m_pb;
        const int16_t mode = dimMode();
        // With points A and B, baseline measures the next dimension from A again and chained from
        // B. The next click replaces the block, so the point is saved here.
        if (mode == 3) {
            setPickingState(2);
            m_startPoint = b.fFirstPoint;
        } else if (mode == 2) {
            setPickingState(2);
            m_startPoint = b.fSecondPoint;
        } else {
            setPickingState(1);
        }
        // fToolStep holds the mode the block was built with: a single dimension or the first of a
        // series takes the create flags, a later one of a series the others.
        const int32_t flags
            = b.fToolStep == 1 || isFirstDim() ? kCreateAddFlags : kAddToSelectionFlags;
        // The edge carried from an earlier click may have left the layer since.
        if (b.fRefShape && !IsShapeOfLayer(layer, b.fRefShape))
            b.fRefShape = nullptr;
        ComputeLineDimGeometry(b, layer);
        // The factory orders the block's points; the copy keeps the tool's block as drawn.
        LineDimSketchPB copy(b);
        if (CQLLineDim* d = NewLinearDimension(copy, layer, DimensionLinkingOn())) {
            d->RecalcExtents();
            PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, d, flags));
        }
        setIsFirstDim(false);
    } else {
        // A miss or an abandoned pick ends up here, so the next click starts over with a first
        // point, in the chained and baseline modes too.
        setPickingState(1);
    }
    updateFeedback();
    palette.hide();
    return result;
}

// Rebuilds the block from the current document settings. The edge and its angle are carried over
// because a chained or baseline perpendicular dimension starts in state 2, without a call to
// checkEdgePoint.
void QLLineDimensionTool::setupLineDimSketcherBlock()
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    auto block = std::make_unique<LineDimSketchPB>();
    SetupDimensionBlockFromDocument(*block, document, 0);
    block->fPlacement = 0;
    block->fToolStep = 1;
    if (m_pb) {
        block->fRefShape = m_pb->fRefShape;
        block->fRefStart = m_pb->fRefStart;
        block->fRefEnd = m_pb->fRefEnd;
        block->fAngle = m_pb->fAngle;
        block->fRefIndex = m_pb->fRefIndex;
    } else {
        // Taken from the document for the first block and reused for later ones, so Option
        // reverses the same start value on each click instead of toggling the last result.
        m_initialArrowsInside = block->fFormat.fArrowsInside != 0;
    }
    const bool inside
        = initialEventHasOptionModifier() ? !m_initialArrowsInside : m_initialArrowsInside;
    block->fFormat.fArrowsInside = inside ? 1 : 0;
    block->fID = kindForToolId(toolId());
    block->fFirstPoint = block->fSecondPoint = block->fLocation = m_startPoint;
    block->fToolStep = dimMode();
    ApplyDimensionEndMarks(block->fPenModel, document);
    // Done last, as the carried values are read from the old block; pointers taken from pb()
    // earlier are dead after this.
    m_pb = std::move(block);
}

void QLLineDimensionTool::setupRotationAngle()
{
    if (!m_pb)
        return;
    // Kind 66 is the vertical dimension; its text is turned by 90 degrees unless the display type
    // is 0.
    m_pb->fTextAngle = m_pb->fID == 66 && m_pb->fFormat.fTextDisplayType != 0 ? 90 : 0;
}

bool QLLineDimensionTool::pickFirstPoint(const CoordPoint& p)
{
    if (toolId() == 543) {
        if (!checkEdgePoint(p))
            return countMissWithAlert(ToolString("You must select the edge of a shape."));
        // A hit clears the count, so the alert needs four misses in a row.
        setPickingEdgeErrorCount(0);
    }
    setPickingState(2);
    updateFeedback();
    return true;
}

void QLLineDimensionTool::pickSecondPoint()
{
    pickPoint(
        [this](const CoordPoint& point, quint64) {
            // Escape leaves state 2 or 3, and doItsStuff then skips the anchor.
            setPickingState(3);
            updateMovedPointAndShowSize(point, 0);
        },
        [this](const CoordPoint& point, quint64, bool accepted) {
            if (accepted)
                secondPointPicked(point);
        });
}

void QLLineDimensionTool::secondPointPicked(const CoordPoint& p)
{
    setPickingState(4);
    if (m_pb)
        m_pb->fSecondPoint = p;
    updateFeedback();
}

void QLLineDimensionTool::pickAnchorPoint()
{
    pickPoint(
        [this](const CoordPoint& point, quint64) {
            // Set before the read-out is updated, since updateMovedPointAndShowSize takes state 5
            // as the sign that the anchor is being placed.
            setPickingState(5);
            if (m_pb)
                m_pb->fLocation = point;
            updateMovedPointAndShowSize(point, 0);
            updateFeedback();
        },
        [this](const CoordPoint& point, quint64, bool accepted) {
            if (!accepted)
                return;
            // State 6 also stops the overlay from drawing the preview.
            setPickingState(6);
            if (m_pb)
                m_pb->fLocation = point;
            updateFeedback();
        });
}

// Finds the edge at the point and stores it in the block. On a miss the reference edge and angle
// stored before stay as they are.
bool QLLineDimensionTool::checkEdgePoint(const CoordPoint& p)
{
    if (!m_pb)
        return false;
    CoordPoint start, end;
    CQLShape* shape = nullptr;
    int16_t first = 0, second = 0;
    if (!FindShapeEdgeAtPoint(
            activeLayer(), p, start, end, m_pb->fFirstPoint, false, &shape, first, second))
        return false;
    m_pb->fRefShape = shape;
    // The factory wants the end vertex of the edge.
    m_pb->fRefIndex = second;
    m_pb->fRefStart = start;
    m_pb->fRefEnd = end;
    float a = std::fmod(PointAngle(end - start), 360.0f);
    // fmod keeps the sign, so -30 has to be lifted to 330.
    if (a < 0)
        a += 360;
    // Gives the perpendicular of the edge, the same whichever way the edge runs: 30 becomes 210
    // and then 300, and 210 gives 300 too.
    m_pb->fAngle = std::fmod((a < 180 ? a + 180 : a) + 90, 360.0f);
    return true;
}

void QLLineDimensionTool::updateMovedPointAndShowSize(const CoordPoint& p, quint64)
{
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (!m_pb || !palette.isActive())
        return;
    const int kind = m_pb->fID;
    const bool anchoring = pickingState() >= 5;
    // While the anchor is placed the read-out gives the length the dimension will read; a
    // perpendicular one, its offsets from the edge.
    if (anchoring && kind != 68) {
        palette.showLineDimSizeForLocation(p, kind, m_pb->fFirstPoint, m_pb->fSecondPoint);
        return;
    }
    const CoordPoint second = toolId() == 542 && anchoring ? m_pb->fSecondPoint : p;
    // While its anchor is placed, kind 68 is passed as its complement, -69; the second pick passes
    // the plain kind.
    palette.showLineDimSizeForLocation(p, anchoring ? ~kind : kind, m_pb->fFirstPoint, second);
}

void QLLineDimensionTool::updateFeedback()
{
    InvalidateWholeOverlay(overlayView());
}

QPointF QLLineDimensionTool::convertPoint(const CoordPoint& p)
{
    // The picked points, the strokes and the text outline pass through here, so they shift
    // together by half a unit.
    return QLDimensionTool::convertPoint(p) - QPointF(0.5, 0.5);
}

void QLLineDimensionTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    const int32_t state = pickingState();
    if (!m_pb || state >= 6)
        return;
    if (state >= 2)
        drawPickedPoint(context, m_pb->fFirstPoint);
    if (state >= 4)
        drawPickedPoint(context, m_pb->fSecondPoint);
    if (state == 5)
        drawOneHVLineDim(context);
}

void QLLineDimensionTool::drawOneHVLineDim(GraphicsContext& context)
{
    if (!m_pb)
        return;
    LineDimSketchPB& b = *m_pb;
    Layer* layer = activeLayer();
    ComputeLineDimGeometry(b, layer);
    // The dimension as it will be placed, its value in it, under the outline of its parts.
    if (layer) {
        LineDimSketchPB copy(b);
        // The preview is made without linking, as it is destroyed at the end of this block.
        const std::unique_ptr<CQLLineDim> shown(NewLinearDimension(copy, layer, false));
        if (shown) {
            shown->RecalcExtents();
            DrawSketchFeedback(context, frame(), layer, shown.get(), scrollOffset());
        }
    }
    context.SaveGState();
    context.SetRGBStrokeColor(0, 0, 0, 1);
    context.SetLineWidth(1);
    auto stroke = [&](const CoordPoint& from, const CoordPoint& to) {
        if (from == to)
            return;
        const QPointF a = convertPoint(from), c = convertPoint(to);
        context.BeginPath();
        context.MoveToPoint(a.x(), a.y());
        context.AddLineToPoint(c.x(), c.y());
        context.StrokePath();
    };
    const int kind = b.fID;
    const bool inside = b.fFormat.fArrowsInside != 0;
    if (kind >= 65 && kind <= 68 && b.fFormat.fWitnessLines) {
        stroke(b.fWitness1Start, b.fWitness1End);
        stroke(b.fWitness2Start, b.fWitness2End);
    }
    CoordPoint corners[4];
    // Kinds 67 and 68 are stroked as computed, with the text box turned about fLocation. Kinds 65
    // and 66 get one line along an axis that spans their parts, and the box turns about its own
    // centre.
    if (kind == 67 || kind == 68) {
        stroke(b.fLeaderStart, b.fLeaderEnd);
        stroke(b.fShoulderStart, b.fShoulderEnd);
        if (inside)
            stroke(b.fDimLineStart, b.fDimLineEnd);
        GetRotatedRectCorners(b.fTextRect, b.fLocation, corners, b.fTextAngle);
    } else {
        const bool leader = !(b.fLeaderStart == b.fLeaderEnd);
        // The line runs at the level of the leader, or of the dimension line if the leader has no
        // length.
        const CoordPoint r = leader ? b.fLeaderStart : b.fDimLineStart;
        float top = std::min(b.fFirstPoint.v, b.fSecondPoint.v);
        float bottom = std::max(b.fFirstPoint.v, b.fSecondPoint.v);
        float left = std::min(b.fFirstPoint.h, b.fSecondPoint.h);
        float right = std::max(b.fFirstPoint.h, b.fSecondPoint.h);
        auto grow = [&](const CoordPoint& q) {
            top = std::min(top, q.v);
            bottom = std::max(bottom, q.v);
            left = std::min(left, q.h);
            right = std::max(right, q.h);
        };
        if (leader) {
            grow(b.fLeaderStart);
            grow(b.fLeaderEnd);
        }
        if (inside) {
            grow(b.fDimLineStart);
            grow(b.fDimLineEnd);
        }
        // With picked points at v 10, h 20 and v 40, h 80 and a leader reaching h 110, kind 65 is
        // stroked from h 20 to h 110. Kind 66 runs along v, from 10 to 40 if nothing reaches
        // further.
        if (kind == 66)
            stroke(CoordPoint(top, r.h), CoordPoint(bottom, r.h));
        else
            stroke(CoordPoint(r.v, left), CoordPoint(r.v, right));
        stroke(b.fShoulderStart, b.fShoulderEnd);
        const CoordPoint centre(
            (b.fTextRect.top + b.fTextRect.bottom) / 2, (b.fTextRect.left + b.fTextRect.right) / 2);
        GetRotatedRectCorners(b.fTextRect, centre, corners, b.fTextAngle);
    }
    // Leaves out the text outline when the box is inverted or its top is not a finite number.
    if (std::isfinite(b.fTextRect.top) && b.fTextRect.top <= b.fTextRect.bottom) {
        context.BeginPath();
        addViewOutline(context, corners, 4);
        context.StrokePath();
    }
    context.RestoreGState();
}

void RegisterLineDimensionTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLLineDimensionTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            // A shared_ptr has to own the tool, since doItsStuff locks weak_from_this() to keep it
            // alive.
            return std::make_shared<QLLineDimensionTool>(view, frame);
        });
}
