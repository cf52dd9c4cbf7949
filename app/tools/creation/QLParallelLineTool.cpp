/*
 * Sketches walls point by point, or extrudes a strip from an edge of an existing shape. doItsStuff
 * picks one of two starters by tool id; each fills a sketch block on its own stack and hands it to
 * doPolySketch, whose modal loop moves the current point through updateParallelBlock and fixes a
 * corner on each accepted release. The end of the loop commits a new wall, an extended wall or
 * replacement outlines. m_feedbackParams points at the stack block meanwhile, so it must be
 * cleared before the block goes. In the edge arrays segment i, counted from 0, has entries 2i and
 * 2i + 1.
 */
#include "app/tools/creation/QLParallelLineTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/ExtrusionValueShapes.h"
#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/GridSnap.h"
#include "engine/undo/ExtrudeUndoInfo.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr quint16 kDeleteKey = 51;
constexpr quint16 kForwardDeleteKey = 117;

// Points on the border count as inside.
bool InRect(const CoordRect& r, const CoordPoint& p)
{
    return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

int CurrentClickCount()
{
    // Without a current event the click counts as a single one.
    const ToolEvent* current = AppKitServices::eventSource().currentEvent();
    return current ? current->clickCount() : 1;
}

bool IsWall(const CQLShape* shape)
{
    return shape && shape->fShapeType == CQLWall::kTypeId;
}

// Offset mode of the band's alignment: 2 centred, 1 on the left, anything else on the right.
int OffsetMode(int8_t alignment)
{
    return alignment == 2 ? 2 : alignment == 1 ? 1 : 0;
}

} // namespace

// Turns the document's band width into pixels and then into model units. A non-metric width of 254
// at a screen resolution of 72 gives 72 pixels, and at a drawing scale of 0.5 that makes 144
// units.
double ParallelWidthInLayerUnits(CDocument* document, Layer* layer)
{
    if (!document || !layer)
        return 0;
    double w = document->GetParallelAttr().fWidth;
    // The negated range test catches NaN as well as negative widths and those from 4096 up; all of
    // them become 0.
    if (!(w >= 0 && w < 4096))
        w = 0;
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    // Metric as the parallel-lines panel reads it: the shown unit is mm, cm, dm or m.
    const int display = document->GetDimUnitDS().fDisplay;
    const double pixels = display >= 2 && display <= 5 ? screen.MetricResolution * 2.54 * w / 254
                                                       : w * screen.ScreenResolution / 254;
    const double scale = layer->GetDrawingScale();
    // A scale of zero or less would spoil the division, so the pixel width is returned as it is.
    return scale > 0 ? pixels / scale : pixels;
}

bool QLParallelLineTool::doItsStuff(const ToolEvent& event)
{
    // Holds a reference to the end of the call, because the delegate may let go of the tool in
    // toolDidFinish.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    bool result = QLModalMouseSketcherTool::doItsStuff(event);
    // The number passed on is the line type kept in the block's fID: 1 is a wall of one segment, 2
    // a wall of many, 5 a strip of one segment and 6 a strip of many. Only -433 asks for a closed
    // wall from the start.
    switch (toolId()) {
    case -433:
        result = doParallelLine(event, 2, true);
        break;
    case -432:
        result = doParallelLine(event, 2, false);
        break;
    case -431:
        result = doParallelLine(event, 1, false);
        break;
    case -434:
        result = doExtrudeParallelLine(event, 5);
        break;
    case -435:
        result = doExtrudeParallelLine(event, 6);
        break;
    default:
        break;
    }
    // Where a click may start a shape the tool stays on after an empty sketch; otherwise it is
    // finished.
    if (!result && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return result;
}

bool QLParallelLineTool::doParallelLine(const ToolEvent& event, int lineType, bool closed)
{
    Layer* layer = activeLayer();
    // doPolySketch uses the active layer without testing it, so both of its callers must check it
    // first.
    if (!layer || !layer->GetDocument())
        return false;
    ParallelLineSketchBlock block;
    setupParamBlock(&block, initialLPointForEvent(event));
    return doPolySketch(event, lineType, closed, &block);
}

// Loads the document's pen, fill and band settings and puts all points on the start. It also makes
// this block the feedback block, so a caller that returns early after this must clear
// m_feedbackParams itself.
void QLParallelLineTool::setupParamBlock(ParallelLineSketchBlock* block, const CoordPoint& start)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document)
        return;
    InitPenModelFromDocument(block->fPenModel, document, false);
    block->fPenShape = document->GetPenStyle();
    block->fFillModel = GetDocumentFillModel(document);
    block->fParallelAttr = document->GetParallelAttr();
    // From here on the block's width is in model units, the same units as the points it is used
    // with.
    block->fParallelAttr.fWidth = ParallelWidthInLayerUnits(document, layer);
    block->fID = 0;
    block->fClosed = 0;
    // Point 0 is the fixed start and point 1 the one that follows the mouse, so the current index
    // begins at 1.
    block->fCurrentIndex = 1;
    block->fCentreLine.SetCount(4);
    for (CoordPoint& p : block->fCentreLine)
        p = start;
    block->fFirstEdge.SetCount(4);
    block->fSecondEdge.SetCount(4);
    block->fExtent = CoordRect(start, start);
    block->fModifierKey = 0;
    block->fExtrusion = ParallelExtrusionData();
    m_feedbackParams = block;
}

// Handles the press, the drags and all later clicks inside this one call, and returns only when
// the sketch has been committed or dropped.
bool QLParallelLineTool::doPolySketch(
    const ToolEvent& event, int lineType, bool closed, ParallelLineSketchBlock* block)
{
    Layer* layer = activeLayer();
    // Emptied so that no old edges remain; updateParallelBlock grows them again to two entries per
    // segment.
    block->fFirstEdge.SetCount(0);
    block->fSecondEdge.SetCount(0);
    const CoordPoint initial = initialLPointForEvent(event);
    // The box for closing on the start reaches 2 surface units each way, turned into model units,
    // so it feels the same at any zoom.
    const float t2 = layer->SurfaceToModelLength(2);
    const CoordRect startBox(initial.v - t2, initial.h - t2, initial.v + t2, initial.h + t2);
    block->fClosed = closed ? 1 : 0;
    block->fID = lineType;
    CoordPoint lastClick = initial;
    const bool clickToStart = allowClickToStartShape();
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());

    // testPointOnWall writes this only on a hit, so a value from an earlier sketch has to be
    // cleared.
    m_endWall = nullptr;
    bool movedFlag = false;
    bool plainClick = false;
    bool closedOnStart = false;
    // Stays 0 for a sketch that may be committed; any other value, from the event loop or from the
    // tests below, drops it.
    int end = 0;
    int16_t phase = 1;
    CoordPoint previous = initial;
    CoordPoint next = initial;
    for (;;) {
        quint64 modifiers = 0;
        quint16 keyCode = 0;
        uint8_t moved = 0;
        const int result = modalLMouse(
            63, &previous, &next, &phase, false, true, true, 0, &modifiers, &keyCode, &moved);
        // A non-zero result ends the sketch and, kept in end, also discards it.
        if (result != 0) {
            end = result;
            break;
        }
        int64_t& g = block->fCurrentIndex;
        // Delete takes back the last fixed corner. With points 0 to 2 fixed and 3 under the mouse,
        // the index drops to 2 and point 2 follows the mouse again. At index 1 there is no corner
        // to take back and the key does nothing.
        if ((keyCode == kDeleteKey || keyCode == kForwardDeleteKey) && g >= 2) {
            --g;
            updateFeedbackForSketcherBlock(block);
            // A copy, because updateParallelBlock overwrites the point it is given with the
            // constrained one.
            CoordPoint p = previous;
            updateParallelBlock(block, &p);
        }
        if (moved) {
            updateFeedbackForSketcherBlock(block);
            movedFlag = true;
            block->fModifierKey = modifiers;
            // next comes back constrained, so the comparisons below see the snapped point and not
            // the raw mouse position.
            updateParallelBlock(block, &next);
            updateFeedbackForSketcherBlock(block);
            previous = next;
        }
        // The release of the click that started the shape, still on the start, must not end the
        // sketch; the mouse goes on with the button up.
        if (clickToStart && phase == 2 && next == initial && g < 3)
            continue;
        // Phase 0 is neither a press nor a release, and keys and movement have been dealt with
        // above.
        if (phase == 0)
            continue;
        // A release with no movement at all was a plain click and draws nothing.
        if (phase == 2 && !movedFlag) {
            plainClick = true;
            end = 2;
            break;
        }
        // Measured in surface units, so the limit of 3 for a repeated click does not depend on the
        // zoom.
        const int d = layer->ModelToSurfaceLength(PointLength(next - lastClick));
        // One-segment types are done at the first press or release that gets here. Ending on the
        // start point drops the sketch, as the segment would have no length.
        if (lineType == 1 || lineType == 5) {
            end = next == initial ? 2 : 0;
            if (lineType == 5 && end == 0)
                testPointOnWall(next, block);
            break;
        }
        // A release on a wall ends an extrusion polyline there.
        if (lineType == 6 && phase == 2 && testPointOnWall(next, block))
            break;
        if (phase == 2) {
            // An index of 3 means points 0, 1 and 2 are fixed, so closing on the start gives at
            // least a triangle.
            if (InRect(startBox, next) && g >= 3) {
                block->fClosed = 1;
                closedOnStart = true;
                break;
            }
            // No corner is added when the sketch is full or when the release falls on the previous
            // corner; the current point just goes on following the mouse.
            if (g > kMaxCentrePoints || next == block->fCentreLine[uint64_t(g - 1)])
                continue;
            // Must run before the index goes up, as it joins the two segments that meet at point g
            // - 1.
            polyPermFixCorner(block);
            block->fExtent.Union(block->fCentreLine[uint64_t(g)]);
            ++g;
            const uint64_t size = uint64_t(g + 3);
            block->fCentreLine.SetCount(size);
            block->fFirstEdge.SetCount(size);
            block->fSecondEdge.SetCount(size);
            // The new current point begins on the corner just fixed and moves away with the next
            // mouse movement.
            block->fCentreLine[uint64_t(g)] = next;
        } else if (phase == 1) {
            // A press away from the last click is only remembered, and its release will fix the
            // corner. A press within 3 surface units of the last click ends the polyline, unless
            // it is the third or later of a run.
            if (CurrentClickCount() > 2 || d > 3) {
                lastClick = next;
                continue;
            }
            // The point under the mouse repeats the last corner here, so an open sketch gives it
            // up: with points 0 to 2 fixed, the index goes from 3 to 2. With only the start fixed
            // there is nothing to make.
            if (g < 2)
                end = 2;
            else if (g > 2 && !block->fClosed)
                --g;
            break;
        }
    }

    // Equal points 0 and 1 mark the sketch as empty, which the test before the commit looks for.
    if (end != 0 || plainClick)
        block->fCentreLine[1] = block->fCentreLine[0];
    if (closedOnStart) {
        // The closing release point is not a corner: the wall closes to the exact start.
        block->fCentreLine[uint64_t(block->fCurrentIndex)] = block->fCentreLine[0];
    } else if (end == 0) {
        // Constrains the last point once more for the final index, which the ending click may have
        // lowered.
        CoordPoint p = previous;
        updateParallelBlock(block, &p);
    }
    // These shapes were feedback only; the commits below build their own.
    block->DeleteTemporaryShapes();
    bool made = false;
    const int64_t g = block->fCurrentIndex;
    if (end == 0 && g > 0 && !(block->fCentreLine[1] == initial)
        && !(block->fCentreLine[0] == block->fCentreLine[1])) {
        // No release has fixed the final corner, so it is joined here. For a strip of one segment
        // this call cuts its start along the picked edge instead.
        polyPermFixCorner(block);
        // A picked wall is extended by segments, another picked shape has its outline replaced,
        // and a sketch without extrusion becomes a new wall.
        if ((lineType == 5 || lineType == 6) && IsWall(block->fExtrusion.fPickedShape)) {
            made = commitWallExtrusion(block);
        } else if (lineType == 5 || lineType == 6) {
            made = commitExtrusionReplacement(block);
        } else if (CQLShape* wall = makeWall(block, g, block->fClosed != 0)) {
            wall->RecalcExtents();
            SaveCreatedShape(layer, wall);
            made = true;
        }
    }
    removeOverlayeView();
    palette.hide();
    block->fFirstEdge.SetCount(0);
    block->fSecondEdge.SetCount(0);
    // The block lives on the caller's stack, so the overlay must not find it after this call.
    m_feedbackParams = nullptr;
    m_endWall = nullptr;
    // A sketch that moved but made nothing still answers true, so doItsStuff does not finish the
    // tool for it.
    return movedFlag || made;
}

namespace {

// The sketch with centre-line points 0 to last only, without repeated points; false when fewer
// than two points remain.
bool SketchThrough(
    const ParallelLineSketchBlock& block, int64_t last, bool closed, ParallelLineSketchBlock* out)
{
    if (last < 1 || uint64_t(last) >= block.fCentreLine.GetCount())
        return false;
    // Assigns only the base-class part; the parallel-line fields needed for a wall are copied one
    // by one below.
    static_cast<AdvancedGenericSketcherBlock&>(*out) = block;
    out->fClosed = closed ? 1 : 0;
    out->fParallelAttr = block.fParallelAttr;
    out->fCurrentIndex = block.fCurrentIndex;
    out->fCentreLine.SetCount(0);
    out->fCentreLine.Reserve(uint64_t(last + 1));
    for (int64_t i = 0; i <= last; ++i) {
        const CoordPoint p = block.fCentreLine[uint64_t(i)];
        const uint64_t n = out->fCentreLine.GetCount();
        // Drops only neighbouring repeats: A, A, B, C, C becomes A, B, C, while a point met again
        // later stays.
        if (n == 0 || !(out->fCentreLine[n - 1] == p))
            out->fCentreLine.Append(p);
    }
    // Closing already implies the segment back to the start, so A, B, C, A becomes A, B, C.
    if (closed && out->fCentreLine.GetCount() > 2
        && out->fCentreLine[out->fCentreLine.GetCount() - 1] == out->fCentreLine[0])
        out->fCentreLine.SetCount(out->fCentreLine.GetCount() - 1);
    return out->fCentreLine.GetCount() >= 2;
}

} // namespace

// The caller owns the wall. The result is null when the points up to last leave fewer than two
// after repeats are dropped, so a sketch that has not moved yet has no feedback shape.
CQLShape* QLParallelLineTool::makeWall(ParallelLineSketchBlock* block, int64_t last, bool closed)
{
    Layer* layer = activeLayer();
    // The wall reads the whole centre line: hand it points 0 to last only.
    ParallelLineSketchBlock sketch;
    if (!block || !SketchThrough(*block, last, closed, &sketch))
        return nullptr;
    auto* wall = new CQLWall(sketch);
    wall->SetSurfaceManager(layer);
    return wall;
}

void QLParallelLineTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    // The constrained point is stored in the block; its change in this copy is not passed back.
    CoordPoint p = point;
    updateParallelBlock(static_cast<ParallelLineSketchBlock*>(block), &p);
}

// Constrains the point, stores it as the current one, recomputes the edges of the segment that
// ends there and rebuilds the feedback shapes. The constrained position goes back through point.
void QLParallelLineTool::updateParallelBlock(ParallelLineSketchBlock* block, CoordPoint* point)
{
    if (!block || !point)
        return;
    const int64_t g = block->fCurrentIndex;
    if (g < 1 || uint64_t(g) >= block->fCentreLine.GetCount())
        return;
    // Kept because point is changed below, while the size palette is given the raw mouse position
    // as well.
    const CoordPoint mouse = *point;
    const CoordPoint anchor = block->fCentreLine[uint64_t(g - 1)];
    // Only the first segment of a strip is bound to the picked edge; later ones take the
    // document's angle snap from the previous point.
    if (block->fExtrusion.fExtrude && g == 1)
        extrusionFirstSegmentConstraint(point, block);
    else
        ConstrainToDocumentAngleSnap(activeLayer(), block->fModifierKey, anchor, point);
    // Comes after the angle constraint, because it works on the distance of the already
    // constrained point from the anchor.
    if (block->fModifierKey & ModifierFlag::Option)
        SnapPointDistanceToGrid(anchor, point, FrameGridRecord(frame()));
    block->fCentreLine[uint64_t(g)] = *point;
    // The offset edges of the segment that ends at the current point.
    const uint64_t e = uint64_t(2 * (g - 1));
    // The current segment uses entries 2(g - 1) and the next one: at index 3 these are 4 and 5, so
    // at least 6 entries are needed.
    if (block->fFirstEdge.GetCount() < e + 2)
        block->fFirstEdge.SetCount(e + 2);
    if (block->fSecondEdge.GetCount() < e + 2)
        block->fSecondEdge.SetCount(e + 2);
    // The second edge is computed only for a centred band. Otherwise the centre line itself is the
    // other side, and buildExtrusionShapes fills it in.
    OffsetSegment(anchor, *point, OffsetMode(block->fParallelAttr.fAlignment),
        float(block->fParallelAttr.fWidth), &block->fFirstEdge[e], &block->fFirstEdge[e + 1],
        block->fParallelAttr.fAlignment == 2 ? &block->fSecondEdge[e] : nullptr,
        block->fParallelAttr.fAlignment == 2 ? &block->fSecondEdge[e + 1] : nullptr);
    // The pointers are overwritten below, so the previous feedback must be deleted first or it
    // would leak.
    block->DeleteTemporaryShapes();
    if (block->fExtrusion.fExtrude && IsWall(block->fExtrusion.fPickedShape)) {
        // For a picked wall the feedback shows only the new segments, left open; the join is
        // worked out in commitWallExtrusion.
        block->fFirstTemporary = makeWall(block, g, false);
    } else if (block->fExtrusion.fExtrude) {
        // A strip of many segments has its newest corner joined on each update, so the feedback
        // shows the real outline.
        if (block->fID == 6)
            polyPermFixCorner(block);
        buildExtrusionShapes(block);
    } else {
        block->fFirstTemporary = makeWall(block, g, block->fClosed != 0);
    }
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showLineSizeForLocation(mouse, anchor, *point, std::nullopt);
}

// Joins the segments that meet at the last fixed corner. At index 1 there is no such corner, and
// only a strip has something to fix: its start on the picked edge.
void QLParallelLineTool::polyPermFixCorner(ParallelLineSketchBlock* block)
{
    if (!block)
        return;
    const int64_t g = block->fCurrentIndex;
    if (g == 1 && block->fExtrusion.fExtrude) {
        // The strip starts on the picked edge's line.
        const ParallelExtrusionData& x = block->fExtrusion;
        const auto clip = [&x](TDynamicArray<CoordPoint>& edge) {
            // Lines that do not meet leave the edge's start where it was.
            CoordPoint p;
            if (edge.GetCount() >= 2
                && IntersectLines(x.fEdgeStart, x.fEdgeEnd, edge[0], edge[1], p))
                edge[0] = p;
        };
        clip(block->fFirstEdge);
        if (block->fParallelAttr.fAlignment == 2)
            clip(block->fSecondEdge);
        return;
    }
    if (g <= 1)
        return;
    const auto mitre = [g](TDynamicArray<CoordPoint>& edge) {
        // At index 3 this gives 2: entries 2 and 3 are one segment, 4 and 5 the next, and 3 and 4
        // become their common corner.
        const uint64_t a = uint64_t(2 * (g - 2));
        if (edge.GetCount() < a + 4)
            return;
        CoordPoint corner;
        if (IntersectLines(edge[a], edge[a + 1], edge[a + 2], edge[a + 3], corner)) {
            // The corner lies on the earlier segment's line, so the join can be worked out again
            // after the later segment has moved.
            edge[a + 1] = corner;
            edge[a + 2] = corner;
        }
    };
    mitre(block->fFirstEdge);
    // Only a centred band has a second edge of its own to join.
    if (block->fParallelAttr.fAlignment == 2)
        mitre(block->fSecondEdge);
}

void QLParallelLineTool::updateFeedbackForSketcherBlock(GenericSketcherBlock*)
{
    InvalidateWholeOverlay(overlayView());
}

void QLParallelLineTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    // Painting can come before the first movement, when the block has no temporary shape yet.
    if (!m_feedbackParams || !m_feedbackParams->fFirstTemporary || !layer)
        return;
    DrawSketchFeedback(context, frame(), layer, m_feedbackParams->fFirstTemporary, scrollOffset());
    if (m_feedbackParams->fSecondTemporary)
        DrawSketchFeedback(
            context, frame(), layer, m_feedbackParams->fSecondTemporary, scrollOffset());
}

// --- Extrusion

namespace {

// Misses are counted across presses and tool instances: the first two beep, the third is silent
// and starts the count again.
constexpr int kExtrudeMisses = 3;
int sNoShapeMisses = 0;
int sNoEdgeMisses = 0;
int sNoSideMisses = 0;

bool QualifiesForExtrusion(CQLShape* shape)
{
    // A commit takes the picked shape out and puts new ones in its place, so locked shapes and
    // members of another shape are refused.
    if (!shape || shape->GetOwner() || shape->IsLocked())
        return false;
    const int type = shape->fShapeType;
    return type == 1 || type == 4 || type == 9 || type == 10 || type == CQLWall::kTypeId;
}

// Tests the box spanned by a and b with a slack of 0.001. For a point known to lie on their line
// this tells whether it is between them.
bool InBounds(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b)
{
    const float eps = 1e-3f;
    return p.v >= std::min(a.v, b.v) - eps && p.v <= std::max(a.v, b.v) + eps
        && p.h >= std::min(a.h, b.h) - eps && p.h <= std::max(a.h, b.h) + eps;
}

double Length(const CoordPoint& a, const CoordPoint& b)
{
    return std::hypot(double(a.v) - b.v, double(a.h) - b.h);
}

// The angle whose cosine is the ratio taken to 1/65536, in degrees; 360 for a zero radius.
double WindowAngle(double r, double length)
{
    if (r == 0 || length <= 0)
        return 360;
    // The clamp keeps acos in its domain when the radius exceeds the length. A radius of 50 and a
    // length of 100 give 0.5, hence 60 degrees.
    const double ratio = std::clamp(std::lround(r / length * 65536.0) / 65536.0, -1.0, 1.0);
    return std::acos(ratio) * 57.295779513082;
}

} // namespace

// Finds the edge under the press, works out on which sides a strip fits and how far it may lean,
// then runs the sketch. A miss answers true as well, so the tool stays active for another try.
bool QLParallelLineTool::doExtrudeParallelLine(const ToolEvent& event, int lineType)
{
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    const CoordPoint press = initialLPointForEvent(event);
    CQLShape* shape = HitShapeAtPoint(layer, press);
    CoordPoint edgeStart, edgeEnd;
    long startIndex = 0, endIndex = 0;
    const bool qualifies = QualifiesForExtrusion(shape);
    const bool edge
        = qualifies && shape->FindEdgeAtPoint(press, &edgeStart, &edgeEnd, &startIndex, &endIndex);
    if (!edge) {
        if (qualifies)
            ++sNoEdgeMisses;
        else
            ++sNoShapeMisses;
        if (sNoShapeMisses >= kExtrudeMisses || sNoEdgeMisses >= kExtrudeMisses)
            sNoShapeMisses = sNoEdgeMisses = 0;
        else
            Beep();
        return true;
    }
    if (!IsWall(shape))
        sNoShapeMisses = 0;

    CoordPoint start;
    // The strip starts exactly on the edge, at the foot of the perpendicular from the press.
    PerpendicularFoot(press, edgeStart, edgeEnd, start);
    ParallelLineSketchBlock block;
    setupParamBlock(&block, start);
    // Pen and fill come from the picked shape instead of the document, so the new outline matches
    // the old one. Type 1 leaves the document's fill in place.
    block.fPenModel = shape->GetPenModel();
    block.fPenShape = shape->GetPenStyle();
    if (shape->fShapeType != 1)
        block.fFillModel = shape->GetFillModel();
    ParallelExtrusionData& x = block.fExtrusion;
    x.fPickedShape = shape;
    x.fExtrude = 1;
    x.fEdgeStart = edgeStart;
    x.fEdgeEnd = edgeEnd;
    x.fEdgeAngle = PointAngle(edgeEnd - edgeStart);
    // The outline is later cut before this point: lower indices go to one side of the strip, this
    // one and higher to the other.
    x.fEdgeIndex = endIndex;

    const int mode = OffsetMode(block.fParallelAttr.fAlignment);
    const float width = float(block.fParallelAttr.fWidth);
    const double lengthToFirst = Length(start, edgeStart);
    const double lengthToSecond = Length(start, edgeEnd);
    // Side 1 lies at the edge's angle minus 90 degrees, side 2 at plus 90. A probe strip at right
    // angles shows where both its borders would start on the edge, and the side is usable only
    // when both starts are within it.
    for (int side = 1; side <= 2; ++side) {
        const float angle = NormalizeAngle(x.fEdgeAngle + (side == 1 ? -90.0f : 90.0f));
        const CoordPoint probe = start + PolarToPoint(254, angle);
        // b is preset to the centre line, which is the strip's other border when the band is not
        // centred.
        CoordPoint a, a2, b = start, b2 = probe;
        OffsetSegment(start, probe, mode, width, &a, &a2, &b, &b2);
        const bool usable = InBounds(a, edgeStart, edgeEnd) && InBounds(b, edgeStart, edgeEnd);
        float* window = side == 1 ? x.fSideOneWindow : x.fSideTwoWindow;
        (side == 1 ? x.fSideOneUsable : x.fSideTwoUsable) = usable ? 1 : 0;
        if (!usable)
            continue;
        // P is the border nearer the edge's start and Q the one nearer its end, so each is
        // measured against its own end.
        const bool aNearer = Length(a, edgeStart) <= Length(b, edgeStart);
        const CoordPoint P = aNearer ? a : b;
        const CoordPoint Q = aNearer ? b : a;
        // A leaning strip covers more of the edge, and the end reached first sets the limit. With
        // P 50 from the start point and the edge's end 100 away, 60 degrees is the most, as 50 /
        // cos 60 is 100.
        const double half = std::min(std::fabs(WindowAngle(Length(P, start), lengthToFirst)),
            std::fabs(WindowAngle(Length(Q, start), lengthToSecond)));
        // Lifted by a full turn when the window would reach below zero: a centre of 30 with a half
        // width of 60 is stored as 390, giving 330 to 450.
        window[0] = angle - half < 0 ? angle + 360 : angle;
        window[1] = float(half);
    }
    // Walls go on even with no usable side, since their first segment may take any direction.
    if (!x.fSideOneUsable && !x.fSideTwoUsable && !IsWall(shape)) {
        if (++sNoSideMisses < kExtrudeMisses)
            Beep();
        else
            sNoSideMisses = 0;
        // setupParamBlock has set this to the local block, which ends with this return.
        m_feedbackParams = nullptr;
        return true;
    }
    const bool result = doPolySketch(event, lineType, false, &block);
    return result;
}

// Ties the first segment to the picked edge: it chooses the side from the mouse, keeps the
// direction within that side's window and moves the point to match.
void QLParallelLineTool::extrusionFirstSegmentConstraint(
    CoordPoint* point, ParallelLineSketchBlock* block)
{
    ParallelExtrusionData& x = block->fExtrusion;
    const CoordPoint start = block->fCentreLine[0];
    // Brings the edge angle and the mouse angle into one turn so that comparing them gives the
    // side. For an edge at 90, c becomes 450; a mouse at 0 becomes 360, below c, which is side 1,
    // and a mouse at 180 becomes 540, which is side 2.
    float c = x.fEdgeAngle;
    if (c < 180)
        c += 360;
    float d = PointAngle(*point - start);
    if (d < c - 180)
        d += 360;
    x.fChosenSide = d > c ? 0 : 1;
    const bool wall = IsWall(x.fPickedShape);
    const bool usable = x.fChosenSide ? x.fSideOneUsable : x.fSideTwoUsable;
    // The strip does not fit on this side, so the point falls back to the start and the segment
    // has no length.
    if (!usable && !wall) {
        *point = start;
        return;
    }
    const float* window = x.fChosenSide ? x.fSideOneWindow : x.fSideTwoWindow;
    float direction = d;
    // A wall takes the segment in any direction.
    if (!wall && AngleDifference(d, window[0]) > window[1]) {
        // Outside the window the direction is held at whichever limit is nearer.
        const float low = window[0] - window[1];
        const float high = window[0] + window[1];
        direction = AngleDifference(d, low) < AngleDifference(d, high) ? low : high;
    }
    direction = NormalizeAngle(direction);
    // With Option the strip leaves square to the edge: the mouse's perpendicular offset from the
    // edge's line is applied at the start point.
    if (block->fModifierKey & ModifierFlag::Option) {
        CoordPoint foot;
        PerpendicularFoot(*point, x.fEdgeStart, x.fEdgeEnd, foot);
        *point = start + (*point - foot);
    } else if (direction != NormalizeAngle(d)) {
        // The mouse is projected onto the turned direction, so the length still follows the mouse
        // along the allowed line.
        CoordPoint turned;
        RotatePointByAngle(direction - d, turned, *point, start);
        CoordPoint foot;
        PerpendicularFoot(*point, start, turned, foot);
        *point = foot;
    }
}

// Makes the piece that consists of two points only, a line from one end of the picked edge to the
// far end of the strip's first segment. The caller owns it.
CQLShape* QLParallelLineTool::makeExtrusionLine(bool second, ParallelLineSketchBlock* block)
{
    const ParallelExtrusionData& x = block->fExtrusion;
    const TDynamicArray<CoordPoint>& side
        = (x.fChosenSide == 1) != second ? block->fFirstEdge : block->fSecondEdge;
    if (side.GetCount() < 2)
        return nullptr;
    const CoordPoint from = second ? x.fEdgeEnd : x.fEdgeStart;
    const CoordPoint to = side[1];
    return new CQLLineShape(&from, &to, &block->fPenModel, block->fPenShape);
}

CQLShape* QLParallelLineTool::makeExtrusionPolygon(
    const std::vector<CoordPoint>& points, bool closed, ParallelLineSketchBlock* block)
{
    // Type 4, the polygon the file reader knows, so that extruded shapes survive a reopen.
    auto* polygon = new CQLPolygonShape(CQLPolygonShape::kTypeId, 0);
    polygon->fPenModel = block->fPenModel;
    polygon->SetPenStyle(block->fPenShape);
    polygon->fFillModel = block->fFillModel;
    polygon->fClosed = closed ? 1 : 0;
    // An open piece gets fill type 0, whatever fill the picked shape had.
    if (!closed)
        polygon->fFillModel.fFillType = 0;
    // Starts from empty bounds, so the extent covers the piece's points and nothing else.
    CoordRect bounds = kEmptyBounds;
    for (const CoordPoint& p : points) {
        polygon->fPoints.push_back(std::make_unique<DBPoint>(p, uint8_t(129), 0));
        bounds.Union(p);
    }
    polygon->fExtent = bounds;
    return polygon;
}

// Cuts the picked outline at the edge and leads it out along one border of the strip and back
// along the other. The picked shape stays unchanged; the one or two results go into the block's
// temporaries, which must have been deleted beforehand because they are overwritten.
void QLParallelLineTool::buildExtrusionShapes(ParallelLineSketchBlock* block)
{
    ParallelExtrusionData& x = block->fExtrusion;
    CQLShape* picked = x.fPickedShape;
    const int64_t g = block->fCurrentIndex;
    if (!picked || g < 1)
        return;
    const uint64_t segments = uint64_t(g);
    if (block->fFirstEdge.GetCount() < 2 * segments)
        block->fFirstEdge.SetCount(2 * segments);
    if (block->fSecondEdge.GetCount() < 2 * segments)
        block->fSecondEdge.SetCount(2 * segments);
    // Work on copies: the sketch's own edges stay as the updates left them.
    TDynamicArray<CoordPoint> first = block->fFirstEdge;
    TDynamicArray<CoordPoint> second = block->fSecondEdge;
    const int8_t alignment = block->fParallelAttr.fAlignment;
    // For a band that is not centred the centre line is the second border, stored as pairs: points
    // 0 and 1, then 1 and 2, and so on.
    if (alignment != 2)
        for (uint64_t i = 0; i < segments; ++i) {
            second[2 * i] = block->fCentreLine[i];
            second[2 * i + 1] = block->fCentreLine[i + 1];
        }
    if (alignment != 2) {
        // The strip starts on the edge's line on its centre-line side too.
        CoordPoint p;
        if (IntersectLines(x.fEdgeStart, x.fEdgeEnd, second[0], second[1], p))
            second[0] = p;
    }
    // With alignment 1 the offset edge lies on the other side of the centre line, so the two
    // borders change places and the choice below holds for it too.
    if (alignment == 1)
        std::swap(first, second);
    // Side A continues the outline from the edge's start, and side B leads back to the edge's end.
    const TDynamicArray<CoordPoint>& sideA = x.fChosenSide == 1 ? first : second;
    const TDynamicArray<CoordPoint>& sideB = x.fChosenSide == 1 ? second : first;
    x.fStripStartA = sideA[0];
    x.fStripStartB = sideB[0];

    const long e = picked->GetNumShapePoints();
    // k is the number of outline points before the cut. For a rectangle with points 0 to 3 and the
    // edge from 1 to 2 picked, k is 2: out begins with 0 and 1, and back ends with 2 and 3.
    const int64_t k = std::clamp<int64_t>(x.fEdgeIndex, 0, e);
    const bool closedShape = picked->IsClosed();
    const bool open = picked->fShapeType == 1 || (picked->fShapeType == 4 && !closedShape);
    // This bit decides whether the strip's far end is drawn or left open.
    const bool cap = (block->fParallelAttr.fEndCaps & 2) != 0;
    std::vector<CoordPoint> out, back;
    for (int64_t i = 0; i < k; ++i)
        out.push_back(picked->GetShapePoint(long(i)));
    // A strip that starts exactly on the edge's start would repeat the point the loop above has
    // just added.
    if (!(x.fStripStartA == x.fEdgeStart))
        out.push_back(x.fStripStartA);
    for (uint64_t i = 0; i < segments; ++i)
        out.push_back(sideA[2 * i + 1]);
    // Runs backwards, as the second border is walked from the far end towards the edge.
    for (uint64_t i = segments; i-- > 0;)
        back.push_back(sideB[2 * i + 1]);
    if (k >= e || !(x.fStripStartB == picked->GetShapePoint(long(k))))
        back.push_back(x.fStripStartB);
    for (int64_t i = k; i < e; ++i)
        back.push_back(picked->GetShapePoint(long(i)));

    const auto piece
        = [&](const std::vector<CoordPoint>& points, bool isSecond, bool closed) -> CQLShape* {
        // Happens when a single segment starts exactly at the end of a picked line; a plain line
        // is enough then.
        if (points.size() == 2)
            return makeExtrusionLine(isSecond, block);
        if (points.size() < 2)
            return nullptr;
        return makeExtrusionPolygon(points, closed, block);
    };
    CQLShape* firstShape = nullptr;
    CQLShape* secondShape = nullptr;
    // An open outline without a cap falls into two separate pieces, one per border of the strip.
    if (open && !cap) {
        firstShape = piece(out, false, false);
        secondShape = piece(back, true, false);
        // The commit looks only at the first pointer, so a lone first piece is dropped and the
        // result is both or nothing.
        if (!secondShape) {
            delete firstShape;
            firstShape = nullptr;
        }
    } else {
        std::vector<CoordPoint> all;
        // A closed outline is written from the strip's far end round to the far end again. In the
        // rectangle above that is side B, 2, 3, 0, 1, side A, so the gap between last and first
        // point falls at the strip's end, and closing the polygon draws the cap there.
        const bool backFirst = closedShape;
        const std::vector<CoordPoint>& a = backFirst ? back : out;
        const std::vector<CoordPoint>& b = backFirst ? out : back;
        all.insert(all.end(), a.begin(), a.end());
        all.insert(all.end(), b.begin(), b.end());
        firstShape = piece(all, false, closedShape && cap);
    }
    block->fFirstTemporary = firstShape;
    block->fSecondTemporary = secondShape;
}

bool QLParallelLineTool::commitExtrusionReplacement(ParallelLineSketchBlock* block)
{
    Layer* layer = activeLayer();
    CQLShape* picked = block->fExtrusion.fPickedShape;
    if (!layer || !picked)
        return false;
    if (block->fCurrentIndex == 1) {
        block->fCentreLine.SetCount(std::max<uint64_t>(block->fCentreLine.GetCount(), 5));
        block->fFirstEdge.SetCount(std::max<uint64_t>(block->fFirstEdge.GetCount(), 5));
        block->fSecondEdge.SetCount(std::max<uint64_t>(block->fSecondEdge.GetCount(), 5));
    }
    // The last corner was fixed after the latest feedback was built, so the shapes are made anew
    // from the final edges.
    block->DeleteTemporaryShapes();
    buildExtrusionShapes(block);
    if (!block->fFirstTemporary)
        return true;
    ShapeArray removed;
    // What is found with the old shape is handed to AddShapeWithValueShapes for each new one.
    const int labels = CollectShapeWithValueShapes(removed, picked);
    ShapeArray added;
    for (CQLShape* shape : {block->fFirstTemporary, block->fSecondTemporary}) {
        if (!shape)
            continue;
        shape->SetSurfaceManager(layer);
        shape->RecalcExtents();
        AddShapeWithValueShapes(added, shape, labels, layer);
    }
    // The record owns the new shapes from here on.
    block->fFirstTemporary = nullptr;
    block->fSecondTemporary = nullptr;
    // The old shapes leave and the new ones arrive in one undo step.
    PerformCreationUndo(layer, new ExtrudeUndoInfo(layer, removed, added));
    return true;
}

// Answers whether the point is on the edge of a free, unlocked wall, and notes that wall in
// m_endWall for the commit. The answer can be true with m_endWall null, which ends the sketch
// without a join.
bool QLParallelLineTool::testPointOnWall(const CoordPoint& point, ParallelLineSketchBlock* block)
{
    Layer* layer = activeLayer();
    CQLShape* hit = HitShapeAtPoint(layer, point);
    if (!block || !IsWall(hit) || hit->GetOwner() || hit->IsLocked()
        || !hit->FindEdgeAtPoint(point, nullptr, nullptr, nullptr, nullptr))
        return false;
    auto* wall = static_cast<CQLWall*>(hit);
    m_endWall = wall;
    // Still inside the wall the sketch left: no join.
    const CoordPoint start = block->fCentreLine[0];
    // With a hit wall 10 wide and a release 6 from the start, the strip has not left the wall, so
    // it is not joined to it.
    if (IsWall(block->fExtrusion.fPickedShape) && wall->fParallelAttr.fWidth > Length(start, point))
        m_endWall = nullptr;
    return true;
}

// Works on copies: the picked wall and a joined end wall go unchanged into the removed list, and a
// single new wall takes their place.
bool QLParallelLineTool::commitWallExtrusion(ParallelLineSketchBlock* block)
{
    Layer* layer = activeLayer();
    auto* picked = IsWall(block->fExtrusion.fPickedShape)
        ? static_cast<CQLWall*>(block->fExtrusion.fPickedShape)
        : nullptr;
    ParallelLineSketchBlock sketch;
    if (!layer || !picked || !SketchThrough(*block, block->fCurrentIndex, false, &sketch))
        return false;
    CQLWall* endWall = m_endWall;
    // Taken after repeated points are dropped, so it is the true end of the last segment.
    const CoordPoint endPoint = sketch.fCentreLine[sketch.fCentreLine.GetCount() - 1];

    auto extended = std::make_unique<CQLWall>(*picked);
    extended->SetSurfaceManager(layer);
    std::unique_ptr<CQLWall> result;
    // The sketch came back to the wall it started from, so the join is made inside the one copy.
    if (endWall == picked) {
        WallNode* node = extended->AppendSketchedSegments(sketch, true);
        // Both ends on one segment: the segments go in without the join.
        if (!node)
            extended->AppendSketchedSegments(sketch, false);
        result = std::move(extended);
    } else if (endWall) {
        // The segments are added to the picked wall's copy first, because the node this returns is
        // what gets connected to the end wall's copy.
        WallNode* node = extended->AppendSketchedSegments(sketch, false);
        if (node) {
            result = std::make_unique<CQLWall>(*endWall);
            result->SetSurfaceManager(layer);
            result->ConnectSegmentAtPoint(extended.get(), node, endPoint);
        } else {
            // Nothing to join: the end wall stays as it is.
            endWall = nullptr;
            result = std::move(extended);
        }
    } else {
        extended->AppendSketchedSegments(sketch, false);
        result = std::move(extended);
    }
    result->RecalcExtents();

    ShapeArray removed;
    std::vector<ShapePointMap> maps;
    int labels = 0;
    // The end wall is replaced only when it was joined. When it is the picked wall it is collected
    // once, below, and must not be listed twice.
    if (endWall && endWall != picked) {
        labels |= CollectShapeWithValueShapes(removed, endWall);
        maps.emplace_back(endWall, result.get(), ShapePointMap::kSameLinks);
    }
    labels |= CollectShapeWithValueShapes(removed, picked);
    // Each replaced wall gets its own point map, and after a join both maps lead to the same new
    // wall.
    maps.emplace_back(picked, result.get(), ShapePointMap::kSameLinks);
    ShapeArray added;
    // The undo record takes the new wall over, so the smart pointer gives it up here.
    CQLShape* wall = result.release();
    AddShapeWithValueShapes(added, wall, labels, layer);
    PerformCreationUndo(layer, new ExtrudeUndoInfo(layer, removed, added, std::move(maps)));
    return true;
}

void RegisterParallelLineTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLParallelLineTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            // A shared pointer is required, since doItsStuff takes a reference to the tool through
            // weak_from_this.
            return std::make_shared<QLParallelLineTool>(view, frame);
        });
}
