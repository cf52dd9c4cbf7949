/*
 * Draws arcs in four ways chosen by the tool id: from centre and radius (-371), through three
 * points (-372), along an ellipse (-373) and parallel to a clicked arc (-374). One mouse-down runs
 * the whole gesture inside doItsStuff, where tracking loops pass mouse points through
 * updateSketcherBlock to a feedback method that rewrites the sketch block. The overlay draws from
 * that block and saving builds the arc from it, so both depend on what the last feedback left
 * there. The first three ways have two phases: m_drawRadius is true while the radius or first line
 * is drawn and false while the arc is swept.
 */
#include "app/tools/creation/QLArcTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/ConcentricToolSupport.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipticalShape.h"
#include "engine/shapes/GridSnap.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>

namespace {

// Shared by all tools of this class, so misses add up across tool objects until a circular arc is
// hit or resetMissCount is called.
int16_t gParallelArcMisses = 0;

// Two directions closer than this, or further apart than the second value, make no sweep
// (the 16.16 values 43910 and 23539870).
constexpr double kMinSweep = 43910.0 / 65536.0;
// About 359.19 degrees, against about 0.67 for the smaller limit. Both are needed because
// directions wrap round: 359.5 and 0.1 nearly coincide but differ by 359.4.
constexpr double kMaxSweep = 23539870.0 / 65536.0;

// Type 22, the elliptical arc, is left out because a parallel arc is built from a single radius.
bool IsCircularArc(const CQLShape* shape)
{
    return shape && (shape->fShapeType == 21 || shape->fShapeType == 23);
}

// An arc about to be swept from its first point: no sweep yet.
void ClearSweep(LongArcSketcherBlock* block)
{
    // arcFeedBack reads fReversed to know which end is fixed and compares each new sweep with
    // fSweep. Starting both at zero makes its first move take the shorter way round.
    block->fReversed = 0;
    block->fSweepFlag = 0;
    block->fSweep = 0;
    block->fRotation = 0;
}

} // namespace

int16_t QLArcTool::missCount()
{
    return gParallelArcMisses;
}

void QLArcTool::resetMissCount()
{
    gParallelArcMisses = 0;
}

bool QLArcTool::allowEscapeButtonCancelling() const
{
    // Where a click cannot start a shape, Escape is refused during the radius phase and allowed
    // once the sweep begins.
    return allowClickToStartShape() || !m_drawRadius;
}

unsigned QLArcTool::cursorMode() const
{
    return toolId() == -374 ? 2 : QLModalMouseSketcherTool::cursorMode();
}

void QLArcTool::setupDefaultCursorPromptSettings()
{
    if (toolId() != -374)
        return;
    SetUpClickPrompt("Click Arc");
}

void QLArcTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLModalMouseSketcherTool::processMouseMoveEvent(event);
    if (toolId() != -374 || !view())
        return;
    MovePromptToEvent(view(), event);
}

GenericSketcherBlock* QLArcTool::feedbackParams() const
{
    // At most one of the two blocks exists, since setupFeedbackParamsWith clears both before
    // making one. Between gestures the answer is null.
    if (m_parallelBlock)
        return m_parallelBlock.get();
    return m_arcBlock.get();
}

void QLArcTool::setupFeedbackParamsWith(const CoordPoint& point)
{
    clearFeedbackParams();
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    AdvancedGenericSketcherBlock* head = nullptr;
    if (toolId() == -374) {
        m_parallelBlock = std::make_unique<PerpLineSkPBlock>();
        head = m_parallelBlock.get();
    } else {
        m_arcBlock = std::make_unique<LongArcSketcherBlock>();
        // The click serves as centre for the radius and ellipse arcs and as first point for the
        // three-point arc.
        m_arcBlock->fFirstPoint = m_arcBlock->fCenter = point;
        m_arcBlock->fPenShape = 0;
        head = m_arcBlock.get();
    }
    if (document) {
        head->fPenModel = *document->GetPenModel();
        head->fFillModel = *document->GetFillModel();
        head->fPenShape = document->GetPenStyle();
    }
}

void QLArcTool::clearFeedbackParams()
{
    m_arcBlock.reset();
    m_parallelBlock.reset();
}

bool QLArcTool::doItsStuff(const ToolEvent& event)
{
    // Holds the tool until the method returns, as the tracking loops and the delegate may cause
    // other references to be dropped.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    const CoordPoint point = initialLPointForEvent(event);
    setupFeedbackParamsWith(point);
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());
    bool result = false;
    switch (toolId()) {
    case -374:
        result = parallelArcPoint(point, m_parallelBlock.get());
        break;
    case -373:
        result = arcEllipsePoint(point, m_arcBlock.get());
        break;
    case -372:
        result = arc3Point(point, m_arcBlock.get());
        break;
    case -371:
        result = arcRadius(point, m_arcBlock.get());
        break;
    default:
        break;
    }
    // The tracking methods work on raw pointers to the blocks, so the blocks may go only now that
    // those methods have returned.
    palette.hide();
    clearFeedbackParams();
    removeOverlayeView();
    // A gesture cancelled in the radius phase leaves this set, which would go on affecting the
    // Escape rule.
    m_drawRadius = false;
    if (toolId() == -374) {
        EventSource& source = AppKitServices::eventSource();
        // While the left button is still down the prompt keeps following the drag; the loop ends
        // on release or when there is no further drag to follow.
        while ((source.pressedMouseButtons() & 1) && PromptFollowsNextDrag(view())) { }
    }
    // A failed gesture ends the tool, except where a click may start a shape; there it stays ready
    // for another try.
    if (!result && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return result;
}

void QLArcTool::snapAngle(CoordPoint* point, const CoordPoint& reference, uint64_t modifiers)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    // Shift asks for eight directions whatever the document says; without it the document's own
    // snap applies, and 0 means no constraint.
    const int n = (modifiers & ModifierFlag::Shift) ? 8 : document ? document->GetAngleSnap() : 0;
    if (n <= 0)
        return;
    const double a = PointAngle(*point - reference);
    const double k = std::round(a * n / 360.0);
    const double s = std::round(k * 360.0 / n * 65536.0) / 65536.0;
    // Directions off the 45-degree steps keep the distance from the reference. With 24 directions,
    // a point 100 away at 32 degrees goes to 30 degrees, which is 50 in v and about 86.6 in h.
    if (std::fmod(s, 45.0) != 0) {
        const float d = PointLength(*point - reference);
        point->v = float(reference.v + d * AngleSin(float(s)));
        point->h = float(reference.h + d * AngleCos(float(s)));
        return;
    }
    // On an axis the matching coordinate is made exactly equal first, so no small offset is left
    // to influence the final constraint. Diagonals go to it directly.
    if (std::fmod(s, 180.0) == 0)
        point->v = reference.v;
    else if (std::fmod(s, 90.0) == 0)
        point->h = reference.h;
    ConstrainToAxisOrDiagonal(*point, reference);
}

bool QLArcTool::trackArcCircle(
    const CoordPoint& point, LongArcSketcherBlock* block, CoordPoint* next)
{
    // Has to be set before the loop starts, because updateSketcherBlock chooses the feedback
    // method by it.
    m_drawRadius = true;
    CoordPoint previous = point;
    *next = point;
    return runTrackingLoop(63, &previous, next, 2, block, true, true, 0, false) == 0;
}

bool QLArcTool::sweepAndSaveArc(LongArcSketcherBlock* block, CoordPoint previous, CoordPoint next,
    bool allowOptionClickCancelling)
{
    // From here the same loop feeds the sweep methods instead of the radius methods.
    m_drawRadius = false;
    const int result = runTrackingLoop(
        63, &previous, &next, 1, block, allowOptionClickCancelling, true, 0, false);
    // Equal angles mean that nothing was swept, so a cancelled loop and an empty arc both create
    // no shape.
    if (result != 0 || block->fEndAngle == block->fStartAngle)
        return false;
    return arcSave(block);
}

bool QLArcTool::arcRadius(const CoordPoint& point, LongArcSketcherBlock* block)
{
    if (!block)
        return false;
    block->fID = 21;
    block->fThirdPoint = point;
    block->fModifierKey = 0;
    block->fTakeDocumentPen = 1;
    CoordPoint next;
    // Ending where the drag began gives no radius, so there is nothing to sweep.
    if (!trackArcCircle(point, block, &next) || next == point)
        return false;
    // The release point as the tracking snapped its direction.
    block->fFirstPoint = block->fSecondPoint = block->fThirdPoint;
    // Without this, the sweep phase would start from whatever the block held before.
    ClearSweep(block);
    return sweepAndSaveArc(block, next, next, true);
}

bool QLArcTool::arc3Point(const CoordPoint& point, LongArcSketcherBlock* block)
{
    if (!block)
        return false;
    block->fID = 23;
    block->fTakeDocumentPen = 1;
    block->fFirstPoint = block->fThirdPoint = point;
    CoordPoint next;
    if (!trackArcCircle(point, block, &next) || next == point)
        return false;
    // The first drag fixed the first two points; the sweep phase supplies the third. ClearSweep is
    // not needed, since arc3FeedBack works out the arc from the three points at each move and
    // never reads the earlier sweep.
    block->fSecondPoint = next;
    return sweepAndSaveArc(block, next, next, false);
}

bool QLArcTool::arcEllipsePoint(const CoordPoint& point, LongArcSketcherBlock* block)
{
    if (!block)
        return false;
    block->fID = 22;
    block->fThirdPoint = point;
    block->fModifierKey = 0;
    block->fTakeDocumentPen = 1;
    CoordPoint next;
    if (!trackArcCircle(point, block, &next))
        return false;
    // The extent comes from ellipticalRadiusFeedback. An ellipse less than 2 high or wide is
    // dropped, and this test stands in for the comparison of end and start point used by the other
    // two ways.
    if (block->fExtent.Height() < 2 || block->fExtent.Width() < 2)
        return false;
    // The sweep begins at the point that the radius feedback placed on the ellipse, which is
    // generally not where the mouse is.
    block->fSecondPoint = block->fFirstPoint;
    ClearSweep(block);
    return sweepAndSaveArc(block, block->fFirstPoint, next, true);
}

bool QLArcTool::parallelArcPoint(const CoordPoint& point, PerpLineSkPBlock* block)
{
    if (!block)
        return false;
    CQLShape* hit = HitShapeAtPoint(activeLayer(), point);
    auto* arc = dynamic_cast<CQLProtoArcShape*>(hit);
    if (!arc || !IsCircularArc(hit)) {
        NoteMissedClick(gParallelArcMisses, "You must click on a circular arc.");
        return false;
    }
    gParallelArcMisses = 0;
    // The block only borrows the clicked arc; the overlay copies it to draw the preview.
    block->fShape = arc;
    block->fStart = block->fEnd = point;
    block->fCenter = arc->GetCenter();
    // Either radius would do, as a circular arc has two equal ones.
    block->fRadius = arc->GetRadii().h;
    block->fID = arc->fShapeType;
    block->fStartAngle = arc->fStartAngle;
    block->fEndAngle = arc->fEndAngle;
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setString(ToolString("Anchor"));
    // Gives the block its size before the first mouse move, so the overlay has something valid to
    // draw at once.
    updateSketcherBlock(block, point);
    CoordPoint previous = point;
    CoordPoint next = point;
    const int result = runTrackingLoop(5, &previous, &next, 1, block, true, true, 0, false);
    // Restored before the result is looked at, so that a cancelled drag also goes back to asking
    // for an arc.
    prompt.setString(ToolString("Click Arc"));
    if (result != 0) {
        updateFeedbackForSketcherBlock(block);
        return false;
    }
    return parallelArcSave(block, arc, next);
}

bool QLArcTool::parallelArcSave(PerpLineSkPBlock* block, CQLShape* shape, const CoordPoint& point)
{
    // Nothing is saved for a release at the centre, for one at the clicked point, or for a radius
    // that is not above zero; the negated test also catches a radius that is not a number.
    auto* arc = dynamic_cast<CQLEArcShape*>(shape);
    if (!block || !arc || point == block->fCenter || point == block->fStart
        || !(block->fRadius > 0))
        return false;
    auto* copy = new CQLEArcShape(*arc, true);
    copy->SetRadii(CoordPoint(block->fRadius, block->fRadius));
    CoordPoint p[3];
    // Shapes store 90 minus the direction angle, so the same subtraction turns it back: a stored
    // 30 is the direction 60.
    ArcPointsFromAngles(block->fCenter, copy->GetRadii(), 90 - copy->fStartAngle,
        90 - copy->fEndAngle, &p[0], &p[1], &p[2]);
    // Replaces points 1 to 3 with those for the new radius, keeping their types; point 0 stays as
    // copied.
    for (int i = 0; i < 3; ++i)
        copy->fPoints[i + 1] = DBPoint(p[i], copy->fPoints[i + 1].GetType(), 0);
    copy->SetSurfaceManager(activeLayer());
    // The copy still has the extents of the clicked arc, so they are worked out again before the
    // shape is registered.
    copy->RecalcExtents();
    SaveCreatedShape(activeLayer(), copy);
    return true;
}

void QLArcTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    if (!block)
        return;
    // The tool id decided which block was made, so it also tells the real type here. This pointer
    // is used only in the three cases that work on an arc block.
    auto* arc = static_cast<LongArcSketcherBlock*>(block);
    switch (toolId()) {
    case -374:
        parallelArcFeedback(point, static_cast<PerpLineSkPBlock*>(block));
        break;
    case -373:
        m_drawRadius ? ellipticalRadiusFeedback(point, arc) : arcFeedBack(point, arc);
        break;
    case -372:
        m_drawRadius ? lineSketchFeedback(point, arc) : arc3FeedBack(point, arc);
        break;
    case -371:
        m_drawRadius ? arcRadiusFeedback(point, arc) : arcFeedBack(point, arc);
        break;
    default:
        break;
    }
}

void QLArcTool::arcRadiusFeedback(const CoordPoint& mouse, LongArcSketcherBlock* block)
{
    CoordPoint point = mouse;
    snapAngle(&point, block->fCenter, block->fModifierKey);
    block->fThirdPoint = point;
    block->fRadius = PointLength(point - block->fCenter);
    // Command leaves the radius off the grid. The third point keeps the mouse's own distance,
    // which does no harm because the sweep takes only a direction from it.
    if (!(block->fModifierKey & ModifierFlag::Command))
        SnapLengthToGrid(&block->fRadius, FrameGridRecord(frame()));
    block->fExtent = AroundCentre(block->fCenter, block->fRadius);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showArc1SizeForLocation(point, block->fID, block->fRadius, block->fRadius,
            PointAngle(point - block->fCenter), true, block->fCenter);
}

void QLArcTool::lineSketchFeedback(const CoordPoint& point, LongArcSketcherBlock* block)
{
    block->fThirdPoint = point;
    block->fExtent = SpanRect(block->fFirstPoint, point);
}

void QLArcTool::arc3FeedBack(const CoordPoint& point, LongArcSketcherBlock* block)
{
    CoordPoint centre;
    float radius = 0;
    float start = 0;
    float end = 0;
    // When the points give no circle, the block keeps the last good arc together with its third
    // point, so those values go on being drawn and can still be saved.
    if (!ArcFromThreePoints(
            centre, radius, start, end, block->fFirstPoint, block->fSecondPoint, point))
        return;
    block->fCenter = centre;
    block->fThirdPoint = point;
    block->fRadius = radius;
    // Turns directions into the stored form: a start direction of 60 is kept as 30.
    block->fStartAngle = 90 - start;
    block->fEndAngle = 90 - end;
    block->fRadii = CoordPoint(radius, radius);
    // A temporary shape gives the bounds of the arc itself, which can be smaller than those of its
    // whole circle.
    CQLEArcShape preview(*block);
    preview.RecalcExtents();
    block->fExtent = preview.GetExtents();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showArc1SizeForLocation(
            point, 23, radius, radius, NormalizeAngle(end - start), true, centre);
}

void QLArcTool::calculateExtentsForEllipticalArc(LongArcSketcherBlock* block)
{
    const CoordPoint c = block->fCenter;
    const CoordPoint r = block->fRadii;
    constexpr float kTiny = 1.0f / 65536;
    block->fExtent = CoordRect(c.v - r.v, c.h - r.h, c.v + r.v + kTiny, c.h + r.h + kTiny);
}

void QLArcTool::ellipticalRadiusFeedback(const CoordPoint& point, LongArcSketcherBlock* block)
{
    const CoordPoint c = block->fCenter;
    // Shift holds the radii of the last move, while the mouse can still choose the quadrant below.
    if (!(block->fModifierKey & ModifierFlag::Shift))
        block->fRadii = CoordPoint(std::fabs(point.v - c.v), std::fabs(point.h - c.h));
    calculateExtentsForEllipticalArc(block);
    const float up = c.v - point.v;
    const float right = point.h - c.h;
    // The mouse's quadrant decides where the sweep will start. With radii of 20 in v and 40 in h
    // and the mouse above and to the right, the angle is 45 and the point lies about 14.1 above
    // and 28.3 right of the centre.
    const float angle = right >= 0 ? (up >= 0 ? 45 : 315) : (up >= 0 ? 135 : 225);
    const double rad = angle * kDegreesToRadians;
    block->fFirstPoint = CoordPoint(
        float(c.v - block->fRadii.v * std::sin(rad)), float(c.h + block->fRadii.h * std::cos(rad)));
    // A full turn, since this phase shows the whole ellipse.
    block->fStartAngle = 0;
    block->fEndAngle = -360;
    block->fThirdPoint = point;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showArc1SizeForLocation(
            point, 22, block->fRadii.h, block->fRadii.v, PointAngle(point - c), true, c);
}

void QLArcTool::arcFeedBack(const CoordPoint& mouse, LongArcSketcherBlock* block)
{
    CoordPoint point = mouse;
    const CoordPoint c = block->fCenter;
    snapAngle(&point, c, block->fModifierKey);
    // The first point is the fixed end. With fReversed at 0 it starts the arc and the mouse ends
    // it; otherwise the roles are exchanged.
    if (block->fReversed == 0) {
        block->fSecondPoint = block->fFirstPoint;
        block->fThirdPoint = point;
    } else {
        block->fThirdPoint = block->fFirstPoint;
        block->fSecondPoint = point;
    }
    const bool elliptical = block->fID == 22;
    const auto direction = [&](const CoordPoint& p) {
        // Angles on an ellipse take account of its two radii, while the test for nearly equal
        // directions below uses the plain ones.
        return elliptical ? AspectScaledAngle(p - c, block->fRadii.h, block->fRadii.v)
                          : PointAngle(p - c);
    };
    float a = direction(block->fSecondPoint);
    float b = direction(block->fThirdPoint);
    const double apart = std::fabs(
        double(PointAngle(block->fSecondPoint - c)) - double(PointAngle(block->fThirdPoint - c)));
    const bool degenerate = apart < kMinSweep || apart > kMaxSweep;
    if (degenerate) {
        // Makes the stored angles equal, which the overlay and sweepAndSaveArc both take to mean
        // that there is no arc.
        a = b;
        block->fSweep = 0;
    }
    const float previous = block->fSweep;
    float sweep = NormalizeAngle(b - a);
    // A jump of more than 180 from a short sweep shows that the mouse passed the fixed end. With
    // that end at 0 and a previous sweep of 10, moving to 350 gives a sweep of 350; swapping the
    // ends makes it 10 again on the other side. From 180 upwards no swap is made, so an arc can
    // grow to nearly a full circle.
    if (previous < 180 && std::fabs(sweep - previous) > 180) {
        // The mouse went round the other way past the fixed end: the ends change roles.
        block->fReversed = block->fReversed ? 0 : 1;
        std::swap(block->fSecondPoint, block->fThirdPoint);
        std::swap(a, b);
        sweep = NormalizeAngle(b - a);
    }
    block->fSweep = sweep;
    block->fStartAngle = 90 - a;
    block->fEndAngle = 90 - b;
    if (elliptical) {
        calculateExtentsForEllipticalArc(block);
    } else {
        block->fRadii = CoordPoint(block->fRadius, block->fRadius);
        block->fExtent = AroundCentre(c, block->fRadius);
    }
    // The swap may have put the fixed end here; the overlay's line from the centre has to run to
    // the mouse. The next move sets both points again from the first.
    block->fThirdPoint = point;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showArc2SizeForLocation(
            point, degenerate ? 0 : float(apart), PointAngle(point - c), c);
}

void QLArcTool::parallelArcFeedback(const CoordPoint& mouse, PerpLineSkPBlock* block)
{
    CoordPoint point = mouse;
    // The distance is snapped before the block is sized, so the new radius follows the grid.
    SnapPointDistanceToGrid(block->fCenter, &point, FrameGridRecord(frame()));
    block->fEnd = point;
    SizeConcentricBlock(block, point);
}

// The caller takes over the new shape. Null means there is no block or layer, or that three points
// gave no circle.
CQLEArcShape* QLArcTool::arcCreateWith(LongArcSketcherBlock* block)
{
    Layer* layer = activeLayer();
    if (!block || !layer)
        return nullptr;
    CDocument* document = layer->GetDocument();
    if (block->fTakeDocumentPen) {
        // Arcs take the document's pen without its end marks.
        InitPenModelFromDocument(block->fPenModel, document, false);
        block->fPenShape = document ? document->GetPenStyle() : block->fPenShape;
    }
    // The type decides what is settled again here: 21 its radius, 23 the whole circle from its
    // three points. An elliptical arc, 22, is built from the radii and angles the feedback left.
    if (block->fID == 21) {
        // Applies the same grid rule as arcRadiusFeedback, Command included, so the saved radius
        // agrees with the one shown.
        if (!(block->fModifierKey & ModifierFlag::Command))
            SnapLengthToGrid(&block->fRadius, FrameGridRecord(frame()));
        block->fRadii = CoordPoint(block->fRadius, block->fRadius);
    } else if (block->fID == 23) {
        CoordPoint centre;
        float radius = 0;
        float start = 0;
        float end = 0;
        if (!ArcFromThreePoints(centre, radius, start, end, block->fFirstPoint, block->fSecondPoint,
                block->fThirdPoint))
            return nullptr;
        block->fCenter = centre;
        block->fRadius = radius;
        block->fRadii = CoordPoint(radius, radius);
        block->fStartAngle = 90 - start;
        block->fEndAngle = 90 - end;
        block->fExtent = AroundCentre(centre, radius);
    }
    auto* arc = new CQLEArcShape(*block);
    arc->SetSurfaceManager(layer);
    arc->RecalcExtents();
    block->fExtent = arc->GetExtents();
    // The shape's flag is the opposite of the block's: an arc that starts at its fixed end is
    // marked as reversed.
    arc->SetReversed(block->fReversed == 0);
    return arc;
}

bool QLArcTool::arcSave(LongArcSketcherBlock* block)
{
    CQLEArcShape* arc = arcCreateWith(block);
    if (!arc)
        return false;
    SaveCreatedShape(activeLayer(), arc);
    return true;
}

void QLArcTool::updateFeedbackForSketcherBlock(GenericSketcherBlock*)
{
    InvalidateWholeOverlay(overlayView());
}

void QLArcTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    if (!layer)
        return;
    if (toolId() == -374) {
        PerpLineSkPBlock* block = m_parallelBlock.get();
        auto* arc = block ? dynamic_cast<CQLEArcShape*>(block->fShape) : nullptr;
        if (!arc || !(block->fRadius > 0))
            return;
        // Builds the preview from a copy by the same steps as parallelArcSave, so a change to one
        // must be made in the other for the saved arc to match. The clicked arc itself stays
        // untouched.
        CQLEArcShape preview(*arc, true);
        preview.SetRadii(CoordPoint(block->fRadius, block->fRadius));
        CoordPoint p[3];
        ArcPointsFromAngles(block->fCenter, preview.GetRadii(), 90 - preview.fStartAngle,
            90 - preview.fEndAngle, &p[0], &p[1], &p[2]);
        for (int i = 0; i < 3; ++i)
            preview.fPoints[i + 1] = DBPoint(p[i], preview.fPoints[i + 1].GetType(), 0);
        preview.RecalcExtents();
        DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
        return;
    }
    LongArcSketcherBlock* block = m_arcBlock.get();
    if (!block)
        return;
    if (m_drawRadius) {
        if (toolId() == -372) {
            const CoordPoint line[2] = {block->fFirstPoint, block->fThirdPoint};
            DrawConstructionLines(context, layer, line, 2, scrollOffset());
            return;
        }
        // Works on a copy, so that the full-turn angles set below do not reach the block.
        LongArcSketcherBlock full = *block;
        if (toolId() == -371)
            full.fRadii = CoordPoint(block->fRadius, block->fRadius);
        full.fStartAngle = 0;
        full.fEndAngle = -360;
        // Before the first drag both radii can still be zero, and then only the line is drawn.
        if (full.fRadii.h > 0 || full.fRadii.v > 0) {
            CQLEArcShape preview(full);
            DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
        }
        // For the ellipse the line goes to the computed start of the sweep, for the radius arc to
        // the snapped mouse point.
        const CoordPoint line[2]
            = {block->fCenter, toolId() == -373 ? block->fFirstPoint : block->fThirdPoint};
        DrawConstructionLines(context, layer, line, 2, scrollOffset());
        return;
    }
    // Equal angles mean that nothing has been swept yet; the construction lines below are drawn
    // all the same.
    if (block->fStartAngle != block->fEndAngle) {
        CQLEArcShape preview(*block);
        DrawSketchFeedback(context, frame(), layer, &preview, scrollOffset());
    }
    if (toolId() == -372) {
        // The three-point arc has no centre picked by the user, so its three points are joined
        // instead.
        const CoordPoint line[3] = {block->fFirstPoint, block->fSecondPoint, block->fThirdPoint};
        DrawConstructionLines(context, layer, line, 3, scrollOffset());
    } else {
        const CoordPoint line[2] = {block->fCenter, block->fThirdPoint};
        DrawConstructionLines(context, layer, line, 2, scrollOffset());
    }
}

void RegisterArcTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLArcTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLArcTool>(view, frame);
        });
}
