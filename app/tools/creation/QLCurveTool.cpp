/*
 * Runs the interactive sketches for Bezier curves, splines and freehand strokes and turns the
 * finished points into shapes. doItsStuff picks a sketch method by tool id; that method builds a
 * parameter block on its stack, publishes it through m_feedpackParams and loops on modalLMouse
 * until the sketch ends. A pointer move invalidates the old extent, updates the block and
 * invalidates the new extent, while overlayViewDrawRect paints a preview from the published block.
 * At the end the overlay goes, commit hands the shape to the layer, and the published pointer is
 * cleared before the block dies.
 */
#include "app/tools/creation/QLCurveTool.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/QLEndPointView.h"
#include "app/tools/framework/QLCrossHair.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/geometry/QLBezierCurveUtils.h"
#include "engine/shapes/CQLCubicShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>

namespace {

// The tolerance applies to each axis separately and includes the edge: with a tolerance of 3, an
// offset of (3, 3) still matches although its length is about 4.24.
bool WithinSquare(const CoordPoint& p, const CoordPoint& q, float tolerance)
{
    return std::fabs(p.v - q.v) <= tolerance && std::fabs(p.h - q.h) <= tolerance;
}

bool InRect(const CoordRect& r, const CoordPoint& p)
{
    return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

int CurrentClickCount()
{
    // Without a current event the answer is 1, so a missing event can't be taken for the double
    // click that ends a sketch.
    const ToolEvent* current = AppKitServices::eventSource().currentEvent();
    return current ? current->clickCount() : 1;
}

double Distance(const CoordPoint& a, const CoordPoint& b)
{
    return std::hypot(double(a.v) - b.v, double(a.h) - b.h);
}

} // namespace

QLCurveTool::~QLCurveTool()
{
    // The indicator is a child of the scroll viewport, not of the tool, so it would stay on screen
    // after the tool is gone.
    removeEndPointView();
}

bool QLCurveTool::doItsStuff(const ToolEvent& event)
{
    // Holds a strong reference until the method returns, because the sketch runs its own mouse
    // loop and the delegate is called after it, and either could drop the last outside reference.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    // The base result survives only for ids the switch doesn't list; the sketch methods overwrite
    // it.
    bool result = QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    const CoordPoint start = initialLPointForEvent(event);
    // The bounds accumulate across updates, so those of an earlier sketch would otherwise leak
    // into this one.
    m_extents = GrowingBounds();
    switch (toolId()) {
    case -405:
        result = sketchFreeHandWithStartPoint(start, false, true);
        break;
    case -404:
        result = sketchFreeHandWithStartPoint(start, true, false);
        break;
    case -403:
        result = sketchFreeHandWithStartPoint(start, false, false);
        break;
    case -402:
        result = sketchSplineWithStartPoint(start);
        break;
    case -401:
        result = sketchBezierWithStartPoint(start);
        break;
    default:
        break;
    }
    // The delegate hears about the end only when nothing was made and a plain click may not start
    // a shape. The early return for a missing layer or document doesn't notify it.
    if (!result && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return result;
}

void QLCurveTool::fillSketchAttributes(
    AdvancedGenericSketcherBlock* block, bool centredPen, int fill)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document)
        return;
    InitPenModelFromDocument(block->fPenModel, document, true);
    // Has to follow InitPenModelFromDocument, so that the alignment set here is the one that
    // stays.
    if (centredPen)
        block->fPenModel.fAlignment = 2;
    block->fPenShape = document->GetPenStyle();
    if (fill == 1)
        block->fFillModel = GetDocumentFillModel(document);
    else
        block->fFillModel.fFillType = 0;
}

// Takes ownership of the shape in every case: it is deleted when there is no layer and passed on
// to SaveCreatedShape otherwise. The callers pass a fresh object and don't touch it again.
bool QLCurveTool::commit(CQLShape* shape)
{
    Layer* layer = activeLayer();
    if (!shape || !layer) {
        delete shape;
        return false;
    }
    shape->SetSurfaceManager(layer);
    shape->RecalcExtents();
    SaveCreatedShape(layer, shape);
    return true;
}

// --- Bezier

bool QLCurveTool::sketchBezierWithStartPoint(const CoordPoint& start)
{
    Layer* layer = activeLayer();
    CDocument* document = layer->GetDocument();
    // Three surface units expressed in model units, so the catch distance looks the same on screen
    // at any zoom. The snapping and the close indicator use it too.
    m_t3 = layer->SurfaceToModelLength(3);
    m_startBox = CoordRect(start.v - m_t3, start.h - m_t3, start.v + m_t3, start.h + m_t3);
    // The points form triples of incoming handle, anchor and outgoing handle. The first anchor is
    // therefore fPoints[1] and the last one fPoints[n - 2].
    LongBezSketchParamBlock block(32, 3, 0, start, start, start, start);
    fillSketchAttributes(&block, true, 0);
    block.fMousePhase = 1;
    const int angleSnap = document->GetAngleSnap();
    // The extent must be set before the feedback call below, which invalidates the area it
    // describes.
    updateSketcherBlockExtents(&block);
    setFeedpackParams(&block);
    setupOverlayView();
    updateFeedbackForSketcherBlock(&block);
    CoordPoint reference = start;
    CoordPoint previous = start;
    CoordPoint next = start;
    int16_t phase = 1;
    bool shiftWasDown = false;
    int result = 0;
    for (;;) {
        quint64 modifiers = 0;
        quint16 keyCode = 0;
        uint8_t moved = 0;
        result = modalLMouse(55, &previous, &next, &phase, false, block.fMousePhase == 2, true, 0,
            &modifiers, &keyCode, &moved);
        if (result != 0)
            break;
        const bool shift = modifiers & ModifierFlag::Shift;
        // An event without movement is either a key press or a modifier change. The two are told
        // apart by comparing Shift with its state at the previous event.
        if (!moved) {
            if (shift == shiftWasDown) {
                // More than 6 points means that at least one placed anchor follows the first. From
                // 9 points a delete leaves 6, and setting moved makes the triple that is now last
                // follow the pointer.
                if (block.fMousePhase == 2 && block.fPoints.GetCount() > 6
                    && isDeleteButtonKeyCode(keyCode)) {
                    block.RemoveLastSegment();
                    keyCode = 0;
                    moved = 1;
                }
            } else if (angleSnap == 0) {
                // Toggling Shift takes effect at once only when the document has no angle snap.
                // The raw mouse point is read again, because next may still hold the angle-snapped
                // position.
                next = mouseCoordPoint();
                if (!shift)
                    snapToGridIfNeededForPoint(&next, 55);
                moved = 1;
            }
        }
        shiftWasDown = shift;
        if (moved) {
            updateFeedbackForSketcherBlock(&block);
            block.fModifierKey = modifiers;
            // The point is passed by address since angle snapping may shift it; previous and the
            // close indicator then use the shifted position.
            updateBezierSketcherBlock(&block, &next);
            updateSketcherBlockExtents(&block);
            updateFeedbackForSketcherBlock(&block);
            previous = next;
            updateCloseIndicator(next);
        }
        if (phase == 0)
            continue;
        // Phase 2 is the release that ends a handle drag. It opens a new triple that follows the
        // pointer until the next press fixes it as an anchor.
        if (phase == 2) {
            block.AddSegmentSlots();
            block.SetLastSegmentToPoint(next);
            updateSketcherBlockExtents(&block);
            block.fMousePhase = 2;
        } else if (phase == 1) {
            const int clicks = CurrentClickCount();
            // The click count alone is not enough: the second press must also lie within 4 surface
            // units of the previous one, or it places another anchor.
            if (clicks == 2 && layer->ModelToSurfaceLength(float(Distance(next, reference))) <= 4) {
                // The last triple here is the one that was following the pointer, and it is
                // dropped after the loop. With 6 points or fewer the two removals together leave
                // under 4 points, so no shape is made.
                const uint64_t n = block.fPoints.GetCount();
                if (n <= 6) {
                    block.RemoveLastSegment();
                } else {
                    // Seven equal points are the trailing triple, the anchor before it with both
                    // handles, and the outgoing handle before that. With n = 9 these are indices 2
                    // to 8. The clicked anchor then adds a segment without length, so one more
                    // triple is removed.
                    bool allEqual = true;
                    for (uint64_t i = n - 7; i < n; ++i)
                        allEqual = allEqual && block.fPoints[i] == next;
                    if (allEqual)
                        block.RemoveLastSegment();
                    else if ((block.fModifierKey & ModifierFlag::Option)
                        && WithinSquare(next, block.fPoints[n - 8], m_t3))
                        block.RemoveLastSegment();
                }
                break;
            }
            // Later presses are measured against this one when looking for a double click.
            reference = next;
            // Leaving at the limit keeps result at 0, so the sketch is finished and committed, not
            // discarded.
            if (block.fPoints.GetCount() > kMaxPoints)
                break;
            block.SetLastSegmentToPoint(next);
            updateSketcherBlockExtents(&block);
            block.fMousePhase = 1;
        } else {
            block.fMousePhase = phase;
        }
    }
    removeOverlayeView();
    removeEndPointView();
    bool made = false;
    // An answer of 2 discards the sketch. A break leaves result at 0 with the pointer's triple
    // still at the end, so that one is removed; any other answer keeps the points as they stand.
    if (result != 2) {
        if (result == 0)
            block.RemoveLastSegment();
        const uint64_t n = block.fPoints.GetCount();
        if (n >= 4) {
            // Closing needs at least three triples and a last point near the start. With n = 9,
            // points 7 and 8 are set exactly to the first anchor, while the incoming handle at 6
            // keeps its drawn position.
            if (InRect(m_startBox, next) && n > 6) {
                block.fClosed = 1;
                block.fPoints[n - 2] = block.fPoints[1];
                block.fPoints[n - 1] = block.fPoints[1];
            }
            made = commit(new CQLSpecificBezierShape(block));
        }
    }
    // Snapping and painting both test this pointer for null, so it has to be reset whether or not
    // a shape was made.
    setFeedpackParams(nullptr);
    return made;
}

// Depending on the mouse phase this either pulls the handles out of the last anchor or moves the
// last triple. The point is changed in place when angle snapping applies.
void QLCurveTool::updateBezierSketcherBlock(LongBezSketchParamBlock* block, CoordPoint* point)
{
    const uint64_t n = block->fPoints.GetCount();
    if (n < 3)
        return;
    Layer* layer = activeLayer();
    const int angleSnap = layer && layer->GetDocument() ? layer->GetDocument()->GetAngleSnap() : 0;
    const bool shift = block->fModifierKey & ModifierFlag::Shift;
    if ((shift || angleSnap != 0) && (block->fMousePhase == 1 || n >= 5)) {
        // Angles are measured from the anchor itself while its handles are dragged, and from the
        // previous anchor while a new one is being positioned. With n = 6 the latter is
        // fPoints[1].
        const CoordPoint r = block->fPoints[block->fMousePhase == 1 ? n - 2 : n - 5];
        // Shift forces 45 degree steps and overrides the document setting, which counts the steps
        // in a full turn: 24 gives 15 degrees. The division is reached only when Shift is up and
        // the setting is not 0.
        const double stepAngle = shift ? 45.0 : 360.0 / angleSnap;
        const double a = PointAngle(*point - r);
        // With a step of 45, an angle of 50 becomes round(1.11) * 45 = 45. The outer rounding
        // keeps the result on multiples of 1/65536 of a degree. The distance from the reference
        // point is preserved.
        const double snapped
            = std::round(std::round(a / stepAngle) * stepAngle * 65536.0) / 65536.0;
        *point = r + PolarToPoint(float(Distance(*point, r)), float(snapped));
    }
    if (block->fMousePhase == 1) {
        // The incoming handle mirrors the dragged one through the anchor, which keeps the curve
        // smooth there: anchor (10, 10) and pointer (14, 12) give (6, 8).
        const CoordPoint anchor = block->fPoints[n - 2];
        block->fPoints[n - 1] = *point;
        block->fPoints[n - 3] = CoordPoint(2 * anchor.v - point->v, 2 * anchor.h - point->h);
    } else {
        block->SetLastSegmentToPoint(*point);
    }
}

// Adds the first anchor of a Bezier sketch as a snap target, so that the curve can be closed, and
// lets it compete with the inherited snapping. Returns true when the point was replaced by a
// snapped one.
bool QLCurveTool::performSnapRoutinesForPoint(
    CoordPoint* point, uint16_t snapControl, const ToolEvent* event, uint16_t snapToObjectType)
{
    // The cast holds only for this id, because a freehand sketch publishes a PolySketchBlock
    // through the same pointer.
    auto* block
        = toolId() == -401 ? static_cast<LongBezSketchParamBlock*>(m_feedpackParams) : nullptr;
    bool candidate = false;
    double d = 0;
    CoordPoint first;
    if (block && point && block->fMousePhase == 2 && block->fPoints.GetCount() > 6) {
        first = block->fPoints[1];
        if (WithinSquare(*point, first, m_t3)) {
            candidate = true;
            d = Distance(first, *point);
        }
    }
    if (!point)
        return false;
    // The inherited snapping works on a copy, so the unsnapped position remains available for
    // comparing distances.
    CoordPoint copy = *point;
    const bool snapped = QLModalMouseSketcherTool::performSnapRoutinesForPoint(
        &copy, snapControl, event, snapToObjectType);
    if (snapped) {
        // The nearer target wins. If the first anchor is 2 away, a snap that moves the point by 1
        // is taken, but one that moves it by 2.5 loses to the anchor.
        const double e = Distance(copy, *point);
        if (!candidate || (e > 0 && (d == 0 || e < d))) {
            *point = copy;
        } else {
            *point = first;
            // The guides belong to the snap that was just rejected, so their bounds are cleared.
            QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
            if ((snapControl & 0x10) && guides.active()) {
                guides.setHorizontalSnappingGuidesBounds(nullptr);
                guides.setVerticalSnappingGuidesBounds(nullptr);
            }
        }
        return true;
    }
    if (candidate) {
        *point = first;
        return true;
    }
    return false;
}

void QLCurveTool::updateCloseIndicator(const CoordPoint& point)
{
    // Uses the same phase, point count and tolerance as the closing candidate in
    // performSnapRoutinesForPoint; keep the two in step, or the mark and the snapping will
    // disagree.
    auto* block
        = toolId() == -401 ? static_cast<LongBezSketchParamBlock*>(m_feedpackParams) : nullptr;
    if (block && block->fMousePhase == 2 && block->fPoints.GetCount() > 6
        && WithinSquare(point, block->fPoints[1], m_t3))
        showEndPointViewForPosition(surfacePointForLayerPoint(point));
    else
        removeEndPointView();
}

void QLCurveTool::showEndPointViewForPosition(QPointF viewPoint)
{
    QLDocumentScrollView* scroll = enclosingScrollView();
    QRect frameRect;
    QWidget* host = scroll ? scroll->viewport() : nullptr;
    // The position is mapped to the viewport because that is the indicator's parent. Subtracting
    // 20 from y puts the 20 by 20 box above the point: (100, 80) gives a box from y 60 to 80.
    if (host && view())
        frameRect = QRect(view()->mapTo(host, QPoint(int(viewPoint.x()), int(viewPoint.y()) - 20)),
            QSize(20, 20));
    // An existing indicator is only moved, since this runs on every pointer move near the first
    // anchor.
    if (m_endPointView) {
        m_endPointView->setGeometry(frameRect);
        return;
    }
    auto* indicator = new QLEndPointView(host);
    indicator->setGeometry(frameRect);
    // A child added to a visible widget stays hidden until it is shown. Without a host the widget
    // would be a top-level window, so it is left hidden.
    if (host)
        indicator->show();
    m_endPointView = indicator;
}

void QLCurveTool::removeEndPointView()
{
    // The QPointer becomes null when the viewport deletes its child first, so the indicator can't
    // be deleted twice.
    if (m_endPointView)
        delete m_endPointView.data();
    m_endPointView = nullptr;
}

void QLCurveTool::windowDidResignKey()
{
    QLModalMouseSketcherTool::windowDidResignKey();
    if (toolId() == -401)
        removeEndPointView();
}

// --- Spline

bool QLCurveTool::sketchSplineWithStartPoint(const CoordPoint& start)
{
    Layer* layer = activeLayer();
    m_t3 = layer->SurfaceToModelLength(3);
    m_startBox = CoordRect(start.v - m_t3, start.h - m_t3, start.v + m_t3, start.h + m_t3);
    // The box surrounds the point placed last. It does not exist until the first placement, hence
    // the separate flag.
    bool hasAnchorBox = false;
    CoordRect anchorBox;
    // The spline starts with four points: anchor, two handles, anchor. Each further segment adds
    // three, so anchors sit at indices 0, 3, 6 and so on.
    LongBezSketchParamBlock block(31, 4, 0, start, start, start, start);
    fillSketchAttributes(&block, true, 0);
    updateSketcherBlockExtents(&block);
    setFeedpackParams(&block);
    setupOverlayView();
    const bool clickToStart = allowClickToStartShape();
    CoordPoint previous = start;
    CoordPoint next = start;
    int16_t phase = 1;
    int16_t lastPhase = 1;
    bool shiftWasDown = false;
    int result = 0;
    for (;;) {
        quint64 modifiers = 0;
        quint16 keyCode = 0;
        uint8_t moved = 0;
        result = modalLMouse(55, &previous, &next, &phase, false, lastPhase == 2, true, 0,
            &modifiers, &keyCode, &moved);
        if (result != 0)
            break;
        const bool shift = modifiers & ModifierFlag::Shift;
        if (!moved) {
            if (shift == shiftWasDown) {
                if (lastPhase == 2 && block.fPoints.GetCount() > 6
                    && isDeleteButtonKeyCode(keyCode)) {
                    block.RemoveLastSegment();
                    keyCode = 0;
                    moved = 1;
                }
            } else {
                // Shift switches to erasing. Pressing it also forces an update, so the segment
                // under the pointer can go without a mouse move; releasing it changes only the
                // cursor.
                setEraserCursorActive(shift);
                if (shift)
                    moved = 1;
            }
            if (shift && phase == 2)
                setEraserCursorActive(false);
        }
        shiftWasDown = shift;
        if (moved) {
            updateFeedbackForSketcherBlock(&block);
            block.fModifierKey = modifiers;
            updateSplineSketcherBlock(&block, next);
            updateSketcherBlockExtents(&block);
            updateFeedbackForSketcherBlock(&block);
            previous = next;
        }
        if (phase == 0)
            continue;
        // Only real presses and releases are remembered; idle events with phase 0 must not end the
        // between-clicks state that deleting depends on.
        lastPhase = phase;
        const uint64_t n = block.fPoints.GetCount();
        // A release with fPoints[2] still at the start means the pointer did not leave it. With
        // only four points nothing is committed, and doItsStuff then reports the tool as finished.
        if (phase == 2 && !clickToStart && n == 4 && block.fPoints[2] == start)
            break;
        // Presses and releases both place points, so the release belonging to a click would add a
        // second one at the same place. This box swallows it; only a double click inside it ends
        // the spline.
        if (hasAnchorBox && InRect(anchorBox, next)) {
            if (CurrentClickCount() == 2) {
                block.RemoveLastSegment();
                const uint64_t m = block.fPoints.GetCount();
                if (InRect(m_startBox, next) && m >= 5) {
                    block.fClosed = 1;
                    CoordPoint towardsPrevious, towardsNext;
                    // With m = 10 the anchors are 0, 3, 6 and 9, and 9 is about to coincide with
                    // 0. The handles at the seam are therefore computed from anchors 6, 0 and 3
                    // and stored at 8 and 1.
                    ComputeSmoothHandles(block.fPoints[m - 4], block.fPoints[0], block.fPoints[3],
                        towardsPrevious, towardsNext);
                    block.fPoints[m - 2] = towardsPrevious;
                    block.fPoints[1] = towardsNext;
                    block.fPoints[m - 1] = block.fPoints[0];
                }
                break;
            }
            continue;
        }
        // While all four initial points coincide, the first segment is still unused and is filled
        // in place of appending another, which would leave a segment without length at the start.
        bool allEqual = n == 4;
        for (uint64_t i = 1; allEqual && i < 4; ++i)
            allEqual = block.fPoints[i] == block.fPoints[0];
        if (!allEqual)
            block.AddSegmentSlots();
        if (block.fPoints.GetCount() > kMaxPoints) {
            // Drops the segment that went over the limit; what was drawn before it is still
            // committed.
            block.RemoveLastSegment();
            break;
        }
        block.SetLastSegmentToPoint(next);
        updateFeedbackForSketcherBlock(&block);
        updateSketcherBlockExtents(&block);
        anchorBox = CoordRect(next.v - m_t3, next.h - m_t3, next.v + m_t3, next.h + m_t3);
        hasAnchorBox = true;
    }
    removeOverlayeView();
    setEraserCursorActive(false);
    bool made = false;
    // Seven points are two segments, the least that is committed; a single segment of four points
    // is dropped.
    if (result != 2 && block.fPoints.GetCount() > 6) {
        if (!block.fClosed)
            block.fFillModel.fFillType = 0;
        made = commit(new CQLCubicShape(block));
    }
    setFeedpackParams(nullptr);
    return made;
}

// Moves the last anchor to the point and recomputes the handles that depend on it. With Shift
// held, going back over the previous anchor erases the last segment first.
void QLCurveTool::updateSplineSketcherBlock(LongBezSketchParamBlock* block, const CoordPoint& point)
{
    uint64_t n = block->fPoints.GetCount();
    if ((block->fModifierKey & ModifierFlag::Shift) && n > 6
        && WithinSquare(point, block->fPoints[n - 4], m_t3)) {
        // With n = 10 the previous anchor is index 6. After the removal n is 7, so that same
        // anchor becomes the last one and follows the pointer; n must be read again for the
        // indices below.
        block->RemoveLastSegment();
        n = block->fPoints.GetCount();
    }
    if (n == 0)
        return;
    block->fPoints[n - 1] = point;
    if (n > 4) {
        CoordPoint incoming, outgoing;
        // With n = 7 this smooths anchor 3 between anchors 0 and 6 and writes handles 2 and 4.
        // Handle 5 stays on the last anchor, because its direction depends on a point that has not
        // been placed.
        ComputeSmoothHandles(block->fPoints[n - 7], block->fPoints[n - 4], block->fPoints[n - 1],
            incoming, outgoing);
        block->fPoints[n - 5] = incoming;
        block->fPoints[n - 3] = outgoing;
        block->fPoints[n - 2] = block->fPoints[n - 1];
    } else if (n == 4) {
        // A lone segment has no neighbour to take a direction from, so its handles sit on its ends
        // and it is drawn straight.
        block->fPoints[1] = block->fPoints[0];
        block->fPoints[2] = block->fPoints[3];
    }
}

void QLCurveTool::updateSketcherBlockExtents(LongBezSketchParamBlock* block)
{
    // The tail length of 7 passed below must cover every point an update can change. The spline
    // update reaches back to n - 5 and the Bezier update to n - 3.
    if (!block || block->fPoints.GetCount() == 0)
        return;
    // Only the last segment's points move; the rest were merged once. The control points'
    // bounds hold the curve.
    if (toolId() == -401 || toolId() == -402)
        block->fExtent = m_extents.Update(block->fPoints, 7);
}

// --- Freehand

bool QLCurveTool::sketchFreeHandWithStartPoint(
    const CoordPoint& start, bool closed, bool curveElement)
{
    PolySketchBlock block;
    block.fID = CQLPolygonShape::kFreehandTypeId;
    block.fVertices.Append(start);
    block.fCurrent = start;
    block.fExtent = CoordRect(start, start);
    block.fClosed = closed ? 1 : 0;
    fillSketchAttributes(&block, false, closed ? 1 : 0);
    setFeedpackParams(&block);
    // Drops the cached shape of an earlier stroke before the overlay can paint it.
    m_freehandPreview.reset();
    setupOverlayView();
    CoordPoint previous = start;
    CoordPoint next = start;
    int16_t phase = 1;
    quint64 lastModifiers = 0;
    while (phase != 2) {
        quint64 modifiers = 0;
        uint8_t moved = 0;
        // Nothing cancels a stroke; an answer of 2 means no event came.
        if (modalLMouse(
                63, &previous, &next, &phase, false, false, true, 0, &modifiers, nullptr, &moved)
            != 0)
            break;
        const bool shift = modifiers & ModifierFlag::Shift;
        const bool wasShift = lastModifiers & ModifierFlag::Shift;
        if (!moved) {
            if (shift != wasShift) {
                setEraserCursorActive(shift);
                // Releasing Shift, or Option below, forces an update so that recording resumes at
                // the present pointer position without waiting for a move.
                if (!shift)
                    moved = 1;
            } else if ((lastModifiers & ModifierFlag::Option)
                && !(modifiers & ModifierFlag::Option)) {
                moved = 1;
            }
            if (shift && phase == 2)
                setEraserCursorActive(false);
        }
        lastModifiers = modifiers;
        if (moved) {
            updateFeedbackForSketcherBlock(&block);
            block.fModifierKey = modifiers;
            updateFreeHandSketcherBlock(&block, next);
            updateFeedbackForSketcherBlock(&block);
            previous = next;
        }
    }
    removeOverlayeView();
    setEraserCursorActive(false);
    m_freehandPreview.reset();
    bool made = false;
    uint64_t n = block.fVertices.GetCount();
    // The release point is added if it lies more than 5 surface units from the last vertex on
    // either axis, even when Option had paused recording. Reading n - 1 is valid because erasing
    // always leaves one vertex.
    if (n < kMaxPoints) {
        Layer* layer = activeLayer();
        const float t5 = layer->SurfaceToModelLength(5);
        const CoordPoint last = block.fVertices[n - 1];
        if (std::fabs(next.v - last.v) > t5 || std::fabs(next.h - last.h) > t5)
            block.fVertices.Append(next);
    }
    n = block.fVertices.GetCount();
    // A click without a drag leaves one vertex and makes nothing.
    if (n >= 2) {
        // The live extent only grows, so after erasing it can be too large; the bounds are taken
        // afresh from the remaining vertices.
        block.fExtent = BoundsOfPoints(block.fVertices);
        if (curveElement) {
            LongBezSketchParamBlock bezier;
            bezierParamBlockFromPolygonParamBlock(block, &bezier);
            made = commit(new CQLSpecificBezierShape(bezier));
        } else {
            made = commit(new CQLPolygonShape(block));
        }
    }
    setFeedpackParams(nullptr);
    return made;
}

void QLCurveTool::updateFreeHandSketcherBlock(PolySketchBlock* block, const CoordPoint& point)
{
    // At the point limit the stroke freezes completely: erasing, the current point and the extent
    // are skipped as well.
    const uint64_t n = block->fVertices.GetCount();
    if (n >= kMaxPoints || n == 0)
        return;
    Layer* layer = activeLayer();
    const float t5 = layer ? layer->SurfaceToModelLength(5) : 5;
    const CoordPoint last = block->fVertices[n - 1];
    const float dv = std::fabs(point.v - last.v);
    const float dh = std::fabs(point.h - last.h);
    if (block->fModifierKey & ModifierFlag::Shift) {
        // Removes at most one vertex per update, and only when the pointer is near it, so the
        // stroke is erased by tracing it backwards.
        if (n >= 2 && dv < t5 && dh < t5)
            block->fVertices.SetCount(n - 1);
    } else if (block->fModifierKey & ModifierFlag::Option) {
        // Recording pauses.
    } else if (dv > t5 || dh > t5) {
        block->fVertices.Append(point);
    }
    block->fCurrent = point;
    // Grown by the new point only; erasing leaves the bounds as they were.
    block->fExtent.Union(point);
}

// Copies the attributes of the stroke and replaces its vertices with fitted curve points. Without
// a layer or an output block nothing is written.
void QLCurveTool::bezierParamBlockFromPolygonParamBlock(
    const PolySketchBlock& polygon, LongBezSketchParamBlock* out)
{
    Layer* layer = activeLayer();
    if (!out || !layer)
        return;
    out->fMethod = polygon.fMethod;
    out->fModifierKey = polygon.fModifierKey;
    out->fPenModel = polygon.fPenModel;
    out->fFillModel = polygon.fFillModel;
    out->fExtent = polygon.fExtent;
    out->fPenShape = polygon.fPenShape;
    out->fClosed = polygon.fClosed;
    out->fID = 32;
    out->fMousePhase = 2;
    // The fit runs in surface coordinates, so its accuracy setting relates to what is seen on
    // screen and not to the zoom. The resulting points are converted back to model coordinates
    // below.
    TDynamicArray<CoordPoint> surface;
    surface.Reserve(polygon.fVertices.GetCount());
    for (const CoordPoint& p : polygon.fVertices) {
        const CPoint s = layer->ModelToSurfacePoint(p);
        surface.Append(CoordPoint(float(s.v), float(s.h)));
    }
    QLBezierCurveUtils fit(surface);
    fit.setApproximate(true);
    fit.setApproximateAccuracy(100.0);
    const TDynamicArray<CoordPoint> curve = fit.bezierCurvePoints();
    out->fPoints.SetCount(0);
    out->fPoints.Reserve(curve.GetCount());
    for (const CoordPoint& p : curve) {
        const Point q = CoordPointToPoint(p);
        out->fPoints.Append(layer->SurfaceToModelPoint(CPoint(q.v, q.h)));
    }
}

// --- Cursor and feedback

void QLCurveTool::setEraserCursorActive(bool active)
{
    // The cross hair and the eraser cursor exclude each other. The sketch loops call this with
    // false on their way out, so a sketch ended with Shift held still gets its normal cursor back.
    QLCrossHair& crossHair = QLCrossHair::sharedCrossHair();
    if (active) {
        crossHair.deactivate();
        setupViewCursor(QLCursors::rubber());
        return;
    }
    setupViewCursor(QLCrossHair::pointingCursor());
    crossHair.activate();
    // The cursor can change without a mouse move, so the pointer-dependent display is refreshed by
    // hand, unless another window is under the mouse. Adding 0.5 before floor rounds halves
    // upwards, so -2.5 becomes -2.
    if (!mouseIsOverOtherWindow()) {
        const QPointF p = currentMousePoint();
        updateMouseRelatedUIForPoint(QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5)));
    }
    if (QLToolDelegate* d = delegate())
        d->toolDidChangeMouseLPoint(this, currentMouseLPoint());
}

// Invalidates only the block's current extent. Callers therefore call it both before and after
// changing the block, or traces of the old preview would remain.
void QLCurveTool::updateFeedbackForSketcherBlock(GenericSketcherBlock* block)
{
    if (!block)
        return;
    InvalidateSketchFeedback(overlayView(), activeLayer(),
        static_cast<AdvancedGenericSketcherBlock*>(block)->fExtent, scrollOffset());
}

void QLCurveTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    if (!m_feedpackParams || !layer)
        return;
    // The tool id decides which block type the pointer refers to, so this test must match the
    // block that each sketch method publishes.
    const int64_t id = toolId();
    if (id == -403 || id == -404 || id == -405) {
        auto* block = static_cast<PolySketchBlock*>(m_feedpackParams);
        // A single vertex has no line to show. The preview object is kept between paints and
        // synchronised with the block, unlike the curve shapes below, which are built anew for
        // each paint.
        if (block->fVertices.GetCount() > 1)
            if (CQLPolygonShape* shape = m_freehandPreview.sync(*block, nullptr))
                DrawSketchFeedback(context, frame(), layer, shape, scrollOffset());
        return;
    }
    auto* block = static_cast<LongBezSketchParamBlock*>(m_feedpackParams);
    const uint64_t n = block->fPoints.GetCount();
    if (id == -402 && n > 2) {
        CQLCubicShape shape(*block);
        DrawSketchFeedback(context, frame(), layer, &shape, scrollOffset());
    } else if (id == -401 && n >= 6) {
        CQLSpecificBezierShape shape(*block);
        DrawSketchFeedback(context, frame(), layer, &shape, scrollOffset());
        // The handles of the first and of the current anchor.
        if (!(block->fPoints[0] == block->fPoints[1])) {
            const CoordPoint handles[3] = {block->fPoints[0], block->fPoints[1], block->fPoints[2]};
            DrawConstructionLines(context, layer, handles, 3, scrollOffset());
        }
        if (block->fMousePhase == 1 && !(block->fPoints[n - 1] == block->fPoints[n - 2])) {
            // The two handles mirror each other, so one line between them also passes through the
            // anchor.
            const CoordPoint handles[2] = {block->fPoints[n - 3], block->fPoints[n - 1]};
            DrawConstructionLines(context, layer, handles, 2, scrollOffset());
        }
    }
}

void RegisterCurveTools()
{
    // The factories must create the tools through shared_ptr, since doItsStuff obtains its own
    // reference from weak_from_this.
    QLToolsController::registerToolClass(QStringLiteral("QLCurveTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLCurveTool>(view, frame);
        });
    QLToolsController::registerToolClass(QStringLiteral("QLOpenFreeHandCurveTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLOpenFreeHandCurveTool>(view, frame);
        });
}
