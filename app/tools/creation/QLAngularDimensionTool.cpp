/*
 * Runs one angle dimension from the first mouse-down to the final click: two edges are picked, a
 * vertex is found for them, and the arc follows the mouse until it is placed. The picking state
 * carries the gesture through 1 and 2 (first edge), 3 and 4 (second edge), 5 (placing) and 6
 * (placed), and each stage starts only if the one before it left the right state. The sketch block
 * is a local of doItsStuff; the feedback and drawing methods reach it through m_pb, which is set
 * only during that call.
 */
#include "app/tools/creation/QLAngularDimensionTool.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "engine/dimensions/AngDimSketchPB.h"
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLAssocDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/LineEquation.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

namespace {

float Distance(const CoordPoint& a, const CoordPoint& b)
{
    return float(std::hypot(double(a.h) - b.h, double(a.v) - b.v));
}

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

} // namespace

void QLAngularDimensionTool::activate()
{
    QLDimensionTool::activate();
    setPickingState(1);
    setPickingEdgeErrorCount(0);
}

QString QLAngularDimensionTool::cursorStringForState(int32_t state) const
{
    // The states that wait for the user, 1, 3 and 5, have a prompt; 2, 4 and 6 get an empty one.
    switch (state) {
    case 1:
        return ToolString("1st Line/Edge");
    case 3:
        return ToolString("2nd Line/Edge");
    case 5:
        return ToolString("Anchor");
    default:
        return QString();
    }
}

// Fills slot 0 of the block's vertex numbers; the second edge goes to slot 1 in doItsStuff. A hit
// moves the state to 2, which doItsStuff needs before it asks for the second edge.
bool QLAngularDimensionTool::pickFirstPoint(const CoordPoint& p, bool midpointMode, CoordPoint& lp1,
    CoordPoint& lp2, CoordPoint& hit, AngDimSketchPB& block)
{
    int16_t index = 0, aux = 0;
    if (!FindShapeEdgeAtPoint(
            activeLayer(), p, lp1, lp2, hit, midpointMode, &block.fLineShape1, index, aux))
        return countMissWithAlert(ToolString("You must select the edge of a shape."));
    block.fLineVertexA[0] = index;
    block.fLineVertexB[0] = aux;
    setPickingEdgeErrorCount(0);
    setPickingState(2);
    updateFeedback();
    return true;
}

CoordPoint QLAngularDimensionTool::VertexForEdges(const CoordPoint& a1, const CoordPoint& a2,
    const CoordPoint& b1, const CoordPoint& b2, const CoordPoint& hit1, const CoordPoint& hit2,
    CoordPoint& end1, CoordPoint& end2)
{
    CoordPoint vertex;
    // Where the lines meet, the hit points help choose which end of each edge is kept, since two
    // crossing lines form more than one angle.
    if (IntersectLines(a1, a2, b1, b2, vertex)) {
        end1 = PickRayPoint(hit1, vertex, a1, a2);
        end2 = PickRayPoint(hit2, vertex, b1, b2);
        return vertex;
    }
    // Parallel edges: takes the end of the first edge farther from b1 in h, then the end of the
    // second farther from that one. With a from h 0 to 10 and b from h 2 to 12, end1 is at 10,
    // end2 at 2 and the vertex at 6. On a tie, as with vertical edges, the first end wins.
    end1 = std::fabs(a1.h - b1.h) >= std::fabs(a2.h - b1.h) ? a1 : a2;
    end2 = std::fabs(b1.h - end1.h) >= std::fabs(b2.h - end1.h) ? b1 : b2;
    return CoordPoint((end1.v + end2.v) / 2, (end1.h + end2.h) / 2);
}

bool QLAngularDimensionTool::doItsStuff(const ToolEvent& event)
{
    // Keeps the tool alive until the method returns, even if something set off by the picking or
    // by the delegate drops the last other reference.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool result = QLDimensionTool::doItsStuff(event);
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document)
        return result;
    const CoordPoint p = initialLPointForEvent(event);
    setupOverlayView();

    AngDimSketchPB block;
    InitPenModelFromDocument(block.fPenModel, document, false);
    ApplyDimensionEndMarks(block.fPenModel, document);
    // Option measures the other side of the lines.
    block.fReflex = initialEventHasOptionModifier();
    // The block lives on the stack, so from here on each way out must run cleanUp, which clears
    // the pointer before the block goes.
    m_pb = &block;
    auto cleanUp = [&] {
        removeOverlayeView();
        setPickingState(1);
        m_pb = nullptr;
    };

    CoordPoint line1Start, line1End, hit1;
    if (!pickFirstPoint(p, false, line1Start, line1End, hit1, block)) {
        cleanUp();
        return result;
    }
    CoordPoint line2Start, line2End, hit2, arcPoint;
    if (pickingState() == 2) {
        setPickingState(3);
        // Goes round again after a miss and after a second pick of the same edge. Misses one to
        // three beep; the fourth leaves the loop and brings the alert instead.
        while (pickingState() == 3 && pickingEdgeErrorCount() < 4) {
            pickPoint(nullptr, [&](const CoordPoint& point, quint64 modifiers, bool accepted) {
                if (!accepted) {
                    // State 1 ends the loop and matches neither 4 nor 6 further down, so a
                    // cancelled pick creates nothing.
                    setPickingState(1);
                    return;
                }
                CoordPoint a, b, h;
                CQLShape* shape = nullptr;
                int16_t index = 0, aux = 0;
                const bool midpoint = (modifiers & ModifierFlag::Shift) != 0;
                if (!FindShapeEdgeAtPoint(layer, point, a, b, h, midpoint, &shape, index, aux)) {
                    setPickingEdgeErrorCount(pickingEdgeErrorCount() + 1);
                    if (pickingEdgeErrorCount() < 4)
                        Beep();
                    return;
                }
                setPickingEdgeErrorCount(0);
                // An edge makes no angle with itself, so this pick is ignored without counting as
                // a miss.
                if (a == line1Start && b == line1End)
                    return;
                line2Start = a;
                line2End = b;
                hit2 = h;
                block.fLineShape2 = shape;
                block.fLineVertexA[1] = index;
                block.fLineVertexB[1] = aux;
                // The second click also gives the arc its first location, before the mouse has
                // moved.
                arcPoint = point;
                setPickingState(4);
                updateFeedback();
            });
        }
        if (pickingEdgeErrorCount() >= 4) {
            ShowExplanationAlert(ToolString("You must select the edge of a shape."));
            setPickingEdgeErrorCount(0);
            cleanUp();
            if (QLToolDelegate* d = delegate())
                d->toolDidFinish(this);
            return false;
        }
    }
    if (pickingState() == 4) {
        CoordPoint end1, end2;
        const CoordPoint vertex
            = VertexForEdges(line1Start, line1End, line2Start, line2End, hit1, hit2, end1, end2);
        block.fFormat = GetDocumentDimFormat(document, 2);
        block.fStandard = GetLayerDimStd(layer);
        const TextParams& text = document->GetTextParams();
        block.fFontName = text.fFontName;
        block.fFontSize = text.fSize > 0 ? text.fSize : 12;
        block.fUseSegments = true;
        block.fLine1EndA = line1Start;
        block.fLine1EndB = line1End;
        block.fLine2EndA = line2Start;
        block.fLine2EndB = line2End;
        block.fHasSegments = true;
        // Dividing by the drawing scale turns the page size into layer units: a page 600 high at
        // scale 0.5 spans 1200. A scale that is zero, negative or not finite leaves the rectangle
        // as it was.
        const CRect page = document->GetPageSize();
        const float scale = layer->GetDrawingScale();
        if (scale > 0 && std::isfinite(scale))
            block.fUnusedRect = CoordRect(
                page.top / scale, page.left / scale, page.bottom / scale, page.right / scale);
        block.SetupFromPoints(end1, end2, arcPoint, vertex, layer);
        pickPoint(
            [&](const CoordPoint& point, quint64 modifiers) {
                // State 5 is what lets the overlay draw, so the arc appears with the first move.
                setPickingState(5);
                // Read again at each move, so Option can be pressed or released while the arc is
                // being placed; the final click keeps the value of the last move.
                block.fReflex = (modifiers & ModifierFlag::Option) != 0;
                angleDimFeedback(point);
                updateFeedback();
            },
            // Escape places the arc at the last mouse position like a click.
            [&](const CoordPoint& point, quint64, bool) {
                setPickingState(6);
                angleDimFeedback(point);
            });
    }
    if (pickingState() == 6) {
        // Without a dimension nothing is registered and the gesture just ends. Otherwise the undo
        // record puts it into the layer, so it is invalidated only afterwards.
        if (CQLAngularDim* d = NewAngularDimension(block, layer, DimensionLinkingOn())) {
            PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, d, kCreateAddFlags));
            d->Invalidate();
        }
    }
    cleanUp();
    return result;
}

void QLAngularDimensionTool::angleDimFeedback(const CoordPoint& p)
{
    if (!m_pb)
        return;
    // The location is stored first because the geometry is computed from the block. Outside a
    // gesture there is no block and the call does nothing.
    m_pb->fLocation = p;
    m_pb->ComputeGeometry(activeLayer());
}

void QLAngularDimensionTool::updateFeedback()
{
    InvalidateWholeOverlay(overlayView());
}

void QLAngularDimensionTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    // While the edges are being picked the block has no geometry to show yet.
    if (!m_pb || !layer || pickingState() != 5)
        return;
    const AngDimSketchPB& b = *m_pb;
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
    // The bits of fToolStep say which parts may be drawn: 1 and 2 the two witness lines, 4 the
    // arcs and the text outline. The witness lines also need the format's consent.
    if (b.fFormat.fWitnessLines) {
        if (b.fToolStep & 1)
            stroke(b.fWitness1Start, b.fWitness1End);
        if (b.fToolStep & 2)
            stroke(b.fWitness2Start, b.fWitness2End);
    }
    if (b.fToolStep & 4) {
        const QPointF c = convertPoint(b.fVertex);
        // The arc runs through the mouse location, so its radius is the distance from there to the
        // vertex, converted from layer to surface length.
        const double r = layer->ModelToSurfaceLength(Distance(b.fVertex, b.fLocation));
        auto arc = [&](float start, float sweep) {
            if (!std::isfinite(start) || !std::isfinite(sweep) || !(r > 0))
                return;
            // Subtracting from 720 reverses the sense of rotation, and two full turns keep usual
            // angles positive. A start of 90 with a sweep of 45 runs from 630 to 585 degrees, the
            // same directions as 270 to 225.
            const double from = (720.0 - start) * kRadiansPerDegree;
            const double to = (720.0 - start - sweep) * kRadiansPerDegree;
            context.BeginPath();
            context.AddArc(c.x(), c.y(), r, from, to, sweep > 0 ? 1 : 0);
            context.StrokePath();
        };
        arc(b.fArcStart, b.fArcSweep);
        if (b.fArc2Kind != 0)
            arc(b.fArc2Start, b.fArc2Sweep);
        const CoordRect& t = b.fTextRect;
        // A top that is not finite, or one below the bottom, means there is no text rectangle to
        // outline.
        if (std::isfinite(t.top) && t.top <= t.bottom) {
            const CoordPoint corners[4] = {CoordPoint(t.top, t.left), CoordPoint(t.top, t.right),
                CoordPoint(t.bottom, t.right), CoordPoint(t.bottom, t.left)};
            context.BeginPath();
            addViewOutline(context, corners, 4);
            context.StrokePath();
        }
    }
    context.RestoreGState();
}

void RegisterAngularDimensionTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLAngularDimensionTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLAngularDimensionTool>(view, frame);
        });
}
