/*
 * Creates straight lines whose position is derived from a shape the user clicks: parallel or
 * perpendicular to an edge, from an end, middle or centre point, or tangent to circles. The first
 * click is hit-tested and sent by tool id to a method that checks the shape type and fills a
 * sketch block. A modal loop then follows the mouse, with a handler recomputing both ends of the
 * line for each move, until the second point is given or the loop is cancelled. The two-circle
 * tangent instead waits for a second shape and computes the line once. All routes finish in one
 * creation method, which refuses lines of zero length. Clicks on unsuitable shapes share a mistake
 * counter that eventually raises an explanation.
 */
#include "app/tools/creation/QLSpecialLinesTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLEllipticalShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLProtoArcShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/GridSnap.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>

namespace {

// A null shape matches no type, so a failed hit test can be passed straight in.
bool IsType(const CQLShape* shape, std::initializer_list<int> types)
{
    if (!shape)
        return false;
    for (int t : types)
        if (shape->fShapeType == t)
            return true;
    return false;
}

bool IsStraightEdged(const CQLShape* shape)
{
    return IsType(shape, {1, 4, 9, 10, 103});
}

// Type 20 passes this test but has no end or middle point here: NearerEndPoint and
// EdgeOrArcMidPoint both return false for it.
bool IsCircleOrCircularArc(const CQLShape* shape)
{
    return IsType(shape, {20, 21, 23});
}

bool FindEdge(const CoordPoint& click, CQLShape* shape, CoordPoint* start, CoordPoint* end)
{
    long si = 0;
    long ei = 0;
    return shape && shape->FindEdgeAtPoint(click, start, end, &si, &ei);
}

// Rounds halves upwards by way of floor, so 2.5 becomes 3 and -2.5 becomes -2. The callers' casts
// to int32_t then lose nothing. Without a view the window position is used instead.
QPointF RoundedViewPoint(QLDocumentScreenView* view, const ToolEvent& event)
{
    const QPointF p = view ? view->convertPointFromEvent(event) : event.locationInWindow();
    return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

} // namespace

// Takes the circle's point at centre.h + radius and turns it about the centre by the angle at
// which the given point lies. With radius 10, a point 25 to the right of the centre gives the one
// 10 to the right. The given point may lie inside or outside the circle.
CoordPoint NearestCirclePoint(const CoordPoint& centre, const CoordPoint& point, float radius)
{
    CoordPoint out;
    RotatePointByAngle(
        PointAngle(point - centre), out, CoordPoint(centre.v, centre.h + radius), centre);
    return out;
}

// Picks between the ends of the clicked edge, or of the arc. A tie goes to the first end, and the
// result is written only on success.
bool NearerEndPoint(const CoordPoint& click, CQLShape* shape, CoordPoint* result)
{
    CoordPoint a;
    CoordPoint b;
    if (IsStraightEdged(shape)) {
        if (!FindEdge(click, shape, &a, &b))
            return false;
    } else if (IsType(shape, {21, 23})) {
        // For these arc types, shape points 1 and 2 are used as the two ends.
        a = shape->GetScaledShapePoint(1, nullptr);
        b = shape->GetScaledShapePoint(2, nullptr);
    } else {
        return false;
    }
    *result = PointLength(b - click) < PointLength(a - click) ? b : a;
    return true;
}

bool EdgeOrArcMidPoint(const CoordPoint& click, CQLShape* shape, CoordPoint* result)
{
    if (IsStraightEdged(shape)) {
        CoordPoint a;
        CoordPoint b;
        if (!FindEdge(click, shape, &a, &b))
            return false;
        *result = CoordPoint((a.v + b.v) * 0.5f, (a.h + b.h) * 0.5f);
        return true;
    }
    // Type 21 supplies its middle as shape point 3, so no angle arithmetic is needed.
    if (IsType(shape, {21})) {
        *result = shape->GetScaledShapePoint(3, nullptr);
        return true;
    }
    if (auto* arc = IsType(shape, {23}) ? dynamic_cast<CQLProtoArcShape*>(shape) : nullptr) {
        CoordPoint a;
        CoordPoint b;
        // The stored angles are converted by subtracting them from 90, so 30 becomes 60, and then
        // normalized because the difference can be negative. The two end points are a by-product;
        // only the middle goes to the caller.
        ArcPointsFromAngles(arc->GetCenter(), arc->GetRadii(),
            NormalizeAngle(90 - arc->fStartAngle), NormalizeAngle(90 - arc->fEndAngle), &a, &b,
            result);
        return true;
    }
    return false;
}

// Finds where a line from the point touches the circle. Two such places exist, mirrored about the
// line from centre to point, and otherTangent chooses between them. Returns false without writing
// the result when the point is on or inside the circle.
bool TangentPointFromPoint(bool otherTangent, const CoordPoint& centre, const CoordPoint& point,
    float radius, CoordPoint* result)
{
    const double s = CoordPointDistance(point, centre);
    if (s <= radius)
        return false;
    // phi is the angle at the centre between the direction to the point and the radius to the
    // tangent point, whose cosine is radius / s. With radius 3 and distance 5 the root is 4 and
    // phi is about 53.13 degrees.
    const double phi = std::atan2(std::sqrt(s * s - double(radius) * radius), double(radius))
        * kRadiansToDegrees;
    const CoordPoint n = NearestCirclePoint(centre, point, radius);
    // Turning the nearest circle point by phi gives one tangent point; 360 - phi is the same turn
    // the other way.
    RotatePointByAngle(float(otherTangent ? 360 - phi : phi), *result, n, centre);
    return true;
}

// p1 and p2 are both input and output: on entry they are the clicked points, which select one of
// up to four common tangents, and on success they become the tangent points. On failure they keep
// their values.
bool CircleTangentPoints(
    const CoordPoint& c1, const CoordPoint& c2, CoordPoint* p1, CoordPoint* p2, float r1, float r2)
{
    const bool firstLarger = r1 >= r2;
    const CoordPoint& large = firstLarger ? c1 : c2;
    const CoordPoint& small = firstLarger ? c2 : c1;
    const float rLarge = firstLarger ? r1 : r2;
    const float rSmall = firstLarger ? r2 : r1;
    // The reference direction runs from the smaller circle's centre to the larger one's; equal
    // radii count the first circle as larger.
    const float a = AxisAlignedAngle(large - small);
    const float d = PointLength(c1 - c2);
    // No common tangent exists when the centres coincide or the smaller circle lies wholly inside
    // the larger. Testing d here also protects the division below.
    if (d == 0 || rLarge > rSmall + d)
        return false;
    // Measures each click relative to the line of centres, so that below or above 180 tells on
    // which side of that line it fell. This must happen before p1 and p2 are overwritten.
    const float alpha1 = NormalizeAngle(AxisAlignedAngle(*p1 - c1) - a);
    const float alpha2 = NormalizeAngle(AxisAlignedAngle(*p2 - c2) - a);
    // Clicks on the same side ask for an outer tangent, and clicks on opposite sides for an inner
    // one that crosses between the circles.
    const bool outer = (alpha1 >= 180) == (alpha2 >= 180);
    const double m = outer ? std::fabs(r1 - r2) : double(r1) + r2;
    // The sine of the tilt is rounded to steps of 1/65536, so a ratio a hair above 1, as with
    // touching circles, still counts as 1 and stays valid for asin. Radii of 10 and 10 at distance
    // 15 have no inner tangent: 20 / 15 gives 87381, which is rejected.
    const double k = std::round(m / d * 65536.0);
    if (k > 65536)
        return false;
    const double t = std::asin(k / 65536.0) * kRadiansToDegrees;
    double theta1 = 0;
    double theta2 = 0;
    if (outer) {
        // The radii to an outer tangent are parallel, so one angle serves both circles. Radii 30
        // and 10 at distance 40 give 20 / 40, a tilt of 30 degrees, and so a - 120 or a + 120.
        theta1 = theta2 = alpha1 >= 180 ? a - 90 - t : a + 90 + t;
    } else {
        // The radii to an inner tangent point in opposite directions, so theta1 and theta2 differ
        // by 180. The sign of the tilt depends on which circle is larger, because the reference
        // direction a points towards the larger one.
        const double sigma = firstLarger ? -1 : 1;
        if (alpha1 >= 180) {
            theta1 = a - 90 + sigma * t;
            theta2 = a + 90 + sigma * t;
        } else {
            theta1 = a + 90 - sigma * t;
            theta2 = a - 90 - sigma * t;
        }
    }
    RotatePointByAngle(float(theta1), *p1, CoordPoint(c1.v, c1.h + r1), c1);
    RotatePointByAngle(float(theta2), *p2, CoordPoint(c2.v, c2.h + r2), c2);
    return true;
}

// --- Prompts and alerts

void QLSpecialLinesTool::setupDefaultCursorPromptSettings()
{
    QLCursorPrompt::sharedCursorPrompt().setCursorType(PromptCursorType::plus);
    setDefaultCursorPrompt();
}

// The text names what the first click should hit. Ids without a case, such as -323 to -321, keep
// the Line/Arc text.
void QLSpecialLinesTool::setDefaultCursorPrompt()
{
    const char* text = "Click Line/Arc";
    switch (toolId()) {
    case -327:
        text = "Click Line/Edge";
        break;
    case -326:
        text = "1st Circle/Arc";
        break;
    case -325:
        text = "Click Circle/Arc";
        break;
    case -324:
        text = "Click Object";
        break;
    default:
        break;
    }
    QLCursorPrompt::sharedCursorPrompt().setString(ToolString(text));
}

// The second step needs another shape for -326 and just a position for the other tools.
void QLSpecialLinesTool::setExpectedActionCursorPrompt()
{
    QLCursorPrompt::sharedCursorPrompt().setString(
        ToolString(toolId() == -326 ? "2nd Circle/Arc" : "Click Point"));
}

void QLSpecialLinesTool::presentExplanationAlertWithMessage(const QString& message)
{
    ShowExplanationAlert(message);
}

void QLSpecialLinesTool::presentTangentToolsIncorrectShapeAlert()
{
    presentExplanationAlertWithMessage(ToolString("A tangent does not exist as requested."));
}

// Raises the alert once four mistakes have built up, then starts counting afresh. The return value
// tells doItsStuff that an alert was shown, in which case it skips its wait for the mouse button.
bool QLSpecialLinesTool::presentErrorForCurrentMistakeCountIfNeeded()
{
    if (m_mistakeCount < 4)
        return false;
    const char* text = "You must click on an object with straight edges, on a circle, or on a "
                       "circular arc.";
    if (toolId() == -327)
        text = "You must click on an object with straight edges.";
    else if (toolId() == -326 || toolId() == -325)
        text = "You must click on a circle or circular arc.";
    presentExplanationAlertWithMessage(ToolString(text));
    m_mistakeCount = 0;
    return true;
}

void QLSpecialLinesTool::countMistake()
{
    Beep();
    if (m_mistakeCount < 255)
        ++m_mistakeCount;
}

void QLSpecialLinesTool::processMouseMoveEvent(const ToolEvent& event)
{
    const QPointF p = RoundedViewPoint(view(), event);
    if (mouseEntered())
        QLCursorPrompt::sharedCursorPrompt().updateWithPoint(p);
    Layer* layer = activeLayer();
    if (!layer)
        return;
    // CPoint takes the vertical coordinate first, so y goes before x.
    const CoordPoint lp = layer->SurfaceToModelPoint(CPoint(int32_t(p.y()), int32_t(p.x())));
    tellDelegate(lp);
}

// --- The first click

bool QLSpecialLinesTool::doItsStuff(const ToolEvent& event)
{
    // Keeps the tool alive through the modal loops and alerts run below, even if its owner
    // releases it meanwhile.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    bool result = QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer)
        return result;
    const QPointF p = RoundedViewPoint(view(), event);
    const CoordPoint click = layer->SurfaceToModelPoint(CPoint(int32_t(p.y()), int32_t(p.x())));
    CQLShape* shape = HitShapeAtPoint(layer, click);
    if (!shape) {
        countMistake();
    } else {
        // Set only when the shape is of a type the tool cannot use. A cancelled sketch or an edge
        // that was not found leaves it false, so that still resets the mistake count.
        bool incorrect = false;
        switch (toolId()) {
        case -327:
            result = sketchParLineForFirstPoint(click, shape, &incorrect);
            break;
        case -324:
            result = sketchCenterLineForFirstPoint(click, shape, &incorrect);
            break;
        case -323:
        case -322:
            result = sketchMidEndPointLineForFirstPoint(click, shape, &incorrect);
            break;
        case -321:
            result = sketchPerpLineForFirstPoint(click, shape, &incorrect);
            break;
        case -326:
        case -325:
            result = sketchTangentLineForFirstPoint(click, shape, &incorrect);
            break;
        default:
            break;
        }
        if (incorrect)
            countMistake();
        else
            m_mistakeCount = 0;
    }
    const bool alerted = presentErrorForCurrentMistakeCountIfNeeded();
    EventSource& source = AppKitServices::eventSource();
    if (!alerted) {
        // Consumes the rest of the first press: drags move the prompt, and the release ends the
        // wait. If the button is already up, the loop does not run.
        while (source.pressedMouseButtons() & 1) {
            const std::optional<ToolEvent> e = source.next(
                EventMasks::LeftMouseUp | EventMasks::LeftMouseDragged, EventSource::Forever);
            if (!e || e->type() == EventType::LeftMouseUp)
                break;
            QLCursorPrompt::sharedCursorPrompt().updateWithPoint(RoundedViewPoint(view(), *e));
        }
    }
    return result;
}

bool QLSpecialLinesTool::sketchParLineForFirstPoint(
    const CoordPoint& point, CQLShape* shape, bool* incorrectShape)
{
    // Type 3 is accepted here although IsStraightEdged leaves it out, so this tool takes one type
    // more than the others that work on edges. The edge lookup that follows can still fail.
    if (!IsType(shape, {1, 3, 4, 9, 10, 103})) {
        *incorrectShape = true;
        return false;
    }
    return lineSketchEdgeForPoint(point, shape);
}

// Edges and circles need different feet for the perpendicular, so each has its own sketch routine.
bool QLSpecialLinesTool::sketchPerpLineForFirstPoint(
    const CoordPoint& point, CQLShape* shape, bool* incorrectShape)
{
    if (IsStraightEdged(shape))
        return lineSketchEdgeForPoint(point, shape);
    if (IsCircleOrCircularArc(shape))
        return perpLineSketchArcForPoint(point, shape);
    *incorrectShape = true;
    return false;
}

bool QLSpecialLinesTool::sketchMidEndPointLineForFirstPoint(
    const CoordPoint& point, CQLShape* shape, bool* incorrectShape)
{
    if (!IsStraightEdged(shape) && !IsCircleOrCircularArc(shape)) {
        *incorrectShape = true;
        return false;
    }
    CoordPoint anchor;
    // Id -323 starts from the nearer end and the other id from the middle. If the shape has no
    // such point, the method returns false without marking the shape as incorrect.
    const bool found = toolId() == -323 ? NearerEndPoint(point, shape, &anchor)
                                        : EdgeOrArcMidPoint(point, shape, &anchor);
    if (!found)
        return false;
    return anchoredLineSketchForPoint(point, anchor);
}

// Any shape has a centre to start from, so the incorrect-shape flag is left unnamed and is not
// set.
bool QLSpecialLinesTool::sketchCenterLineForFirstPoint(
    const CoordPoint& point, CQLShape* shape, bool*)
{
    CoordPoint anchor;
    // These types use their own shape point 0, since the middle of an arc's bounding box is
    // generally not the centre of its curve. Other shapes use the middle of their extents: top 10
    // and bottom 50 give 30.
    if (IsType(shape, {21, 22, 23})) {
        anchor = shape->GetScaledShapePoint(0, nullptr);
    } else {
        const CoordRect& e = shape->GetExtents();
        anchor = CoordPoint(e.top + (e.bottom - e.top) / 2, e.left + (e.right - e.left) / 2);
    }
    return anchoredLineSketchForPoint(point, anchor);
}

bool QLSpecialLinesTool::sketchTangentLineForFirstPoint(
    const CoordPoint& point, CQLShape* shape, bool* incorrectShape)
{
    if (!IsCircleOrCircularArc(shape)) {
        *incorrectShape = true;
        return false;
    }
    return tangentLineSketchForPoint(point, shape, incorrectShape);
}

// --- Placing the line

void QLSpecialLinesTool::fillBlock(PerpLineSkPBlock* block, const CoordPoint& point)
{
    // Gives the block its starting state, with both ends at the clicked point and the document's
    // pen. It also clears the edge, centre and shape fields, so callers must fill those
    // afterwards. fRadius and fOtherTangent are not touched.
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    block->fStart = block->fEnd = point;
    block->fAngleStep = 0;
    block->fModifierKey = 0;
    InitPenModelFromDocument(block->fPenModel, document, true);
    block->fPenShape = document ? document->GetPenStyle() : 0;
    block->fEdgeStart = block->fEdgeEnd = block->fCenter = CoordPoint();
    block->fShape = nullptr;
}

bool QLSpecialLinesTool::lineSketchEdgeForPoint(const CoordPoint& point, CQLShape* shape)
{
    PerpLineSkPBlock block;
    if (!FindEdge(point, shape, &block.fEdgeStart, &block.fEdgeEnd)) {
        Beep();
        presentExplanationAlertWithMessage(ToolString("You must select the edge of a shape."));
        return false;
    }
    // The edge found above is set aside because fillBlock resets both edge points.
    const CoordPoint edgeStart = block.fEdgeStart;
    const CoordPoint edgeEnd = block.fEdgeEnd;
    fillBlock(&block, point);
    block.fEdgeStart = edgeStart;
    block.fEdgeEnd = edgeEnd;
    // The parallel line takes the pen model of the shape it was derived from; the perpendicular
    // keeps the document's pen. This has to follow fillBlock, which sets the pen.
    if (toolId() == -327)
        block.fPenModel = shape->GetPenModel();
    return runModalLoopAndCreateLineWithInitialSkencherBlock(&block,
        [this](PerpLineSkPBlock* b, CoordPoint* p) { updateLineSketcherBlockAndShowSize(b, p); });
}

bool QLSpecialLinesTool::perpLineSketchArcForPoint(const CoordPoint& point, CQLShape* shape)
{
    PerpLineSkPBlock block;
    fillBlock(&block, point);
    // Comes after fillBlock, which would otherwise clear the centre again.
    GetCircleCenterAndRadius(shape, &block.fCenter, &block.fRadius);
    return runModalLoopAndCreateLineWithInitialSkencherBlock(
        &block, [this](PerpLineSkPBlock* b, CoordPoint* p) {
            updatePerpLineArcSketcherBlockAndShowSize(b, p);
        });
}

bool QLSpecialLinesTool::anchoredLineSketchForPoint(
    const CoordPoint& point, const CoordPoint& anchor)
{
    PerpLineSkPBlock block;
    fillBlock(&block, point);
    // The anchor stays fixed as the start for the whole loop; the handler moves only the end.
    block.fStart = anchor;
    block.fEnd = point;
    return runModalLoopAndCreateLineWithInitialSkencherBlock(
        &block, [this](PerpLineSkPBlock* b, CoordPoint* p) {
            updateMidEndCenterPointLineSketcherBlockAndShowSize(b, p);
        });
}

void QLSpecialLinesTool::updateLineSketcherBlockAndShowSize(
    PerpLineSkPBlock* block, CoordPoint* point)
{
    CoordPoint foot;
    // The foot is the mouse position projected at right angles onto the edge's line. It is the
    // start of a perpendicular and the reference for the distance of a parallel.
    PerpendicularFoot(*point, block->fEdgeStart, block->fEdgeEnd, foot);
    // With Option the distance from the foot is snapped, which changes the caller's point, so it
    // has to come before the ends are computed.
    if (block->fModifierKey & ModifierFlag::Option)
        SnapPointDistanceToGrid(foot, point, FrameGridRecord(frame()));
    if (toolId() == -321) {
        block->fStart = foot;
        block->fEnd = *point;
    } else {
        // Shifting both edge ends by the offset from foot to mouse keeps the edge's length and
        // direction. For an edge from (0, 0) to (0, 100) and the mouse at v 30, h 40, the foot is
        // (0, 40) and the line runs from (30, 0) to (30, 100).
        const CoordPoint d = *point - foot;
        block->fStart = block->fEdgeStart + d;
        block->fEnd = block->fEdgeEnd + d;
    }
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (!palette.isActive())
        return;
    if (toolId() == -321)
        palette.showLineSizeForLocation(*point, block->fStart, block->fEnd, std::nullopt);
    else
        palette.showLineDimSizeForLocation(*point, 68, foot, *point);
}

void QLSpecialLinesTool::updatePerpLineArcSketcherBlockAndShowSize(
    PerpLineSkPBlock* block, CoordPoint* point)
{
    block->fEnd = *point;
    // The start slides round the circle as the mouse moves, which keeps the line on a radius and
    // so perpendicular to the curve.
    block->fStart = NearestCirclePoint(block->fCenter, *point, block->fRadius);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showLineSizeForLocation(*point, block->fStart, block->fEnd, std::nullopt);
}

void QLSpecialLinesTool::updateMidEndCenterPointLineSketcherBlockAndShowSize(
    PerpLineSkPBlock* block, CoordPoint* point)
{
    // Snapping measures from the fixed start and must precede the copy into fEnd, or the line
    // would end at the unsnapped point.
    if (block->fModifierKey & ModifierFlag::Option)
        SnapPointDistanceToGrid(block->fStart, point, FrameGridRecord(frame()));
    block->fEnd = *point;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showLineSizeForLocation(*point, block->fStart, block->fEnd, std::nullopt);
}

// The mouse holds the free end, fStart, and the tangent point becomes fEnd. The palette is given
// the two in reverse, measured from the circle outwards.
void QLSpecialLinesTool::updateTangentLineSketcherBlockAndShowSize(
    PerpLineSkPBlock* block, CoordPoint* point)
{
    block->fStart = *point;
    CoordPoint tangent;
    if (TangentPointFromPoint(
            block->fOtherTangent != 0, block->fCenter, *point, block->fRadius, &tangent)) {
        block->fEnd = tangent;
        QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
        if (palette.isActive())
            palette.showLineSizeForLocation(*point, block->fEnd, block->fStart, std::nullopt);
    } else {
        // On or inside the circle there is no tangent, so the line shrinks to nothing, which
        // overlayViewDrawRect does not draw.
        block->fEnd = block->fStart;
    }
}

// Shared second step for the edge, arc and anchored lines; the handler decides how the mouse
// position turns into a line. It ends without a line when modalLMouse returns a nonzero answer,
// and tries to create one when phase is back at 1.
bool QLSpecialLinesTool::runModalLoopAndCreateLineWithInitialSkencherBlock(
    PerpLineSkPBlock* block, const UpdateHandler& handler)
{
    int16_t phase = 1;
    uint8_t moved = 0;
    quint64 modifiers = 0;
    CoordPoint previous = block->fStart;
    CoordPoint next = block->fEnd;
    block->fAngleStep = 0;
    block->fModifierKey = 0;
    setExpectedActionCursorPrompt();
    setupOverlayView();
    m_feedbackParams = block;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(activeLayer(), view());
    // The handler runs once before the loop, so a line is in place before the mouse first moves.
    // It gets a copy because it may snap the point.
    CoordPoint first = block->fEnd;
    handler(block, &first);
    updateLineFeedbackForSketcherBlock(block);
    bool escape = false;
    EventSource& source = AppKitServices::eventSource();
    int answer = 0;
    do {
        answer = modalLMouse(
            63, &previous, &next, &phase, false, escape, false, 0, &modifiers, nullptr, &moved);
        if (answer != 0)
            break;
        // Key presses still queued are dropped before escape is switched on for the following
        // calls, so an older key press cannot act on the sketch.
        if (phase == 2) {
            source.discard(EventMasks::KeyDown, source.currentEvent());
            escape = true;
        }
        if (moved) {
            // Invalidates the old line before the handler changes the block; the second call below
            // does the same for the new one. Without both, parts of the earlier preview could stay
            // on screen.
            updateLineFeedbackForSketcherBlock(block);
            // Stored before the handler runs, because the handlers read Option from the block.
            block->fModifierKey = modifiers;
            CoordPoint p = next;
            handler(block, &p);
            previous = next;
            updateLineFeedbackForSketcherBlock(block);
        }
    } while (phase != 1);
    palette.hide();
    removeOverlayeView();
    // The block belongs to the caller's stack, so the pointer is dropped on every way out of the
    // loop. This cleanup also runs after a cancel.
    m_feedbackParams = nullptr;
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    if (guides.active())
        guides.removeGuides();
    const bool made = answer == 0 && lineSketchDoIt(block);
    setDefaultCursorPrompt();
    return made;
}

// --- Tangents

bool QLSpecialLinesTool::tangentLineSketchForPoint(const CoordPoint& point, CQLShape* shape, bool*)
{
    setExpectedActionCursorPrompt();
    PerpLineSkPBlock block;
    // The order matters: fillBlock clears the centre, so the circle's data are read after it.
    fillBlock(&block, point);
    GetCircleCenterAndRadius(shape, &block.fCenter, &block.fRadius);
    if (toolId() == -326)
        return tangentOfTwoCirclesLoop(&block, shape);
    return tangentFromPointLoop(&block);
}

bool QLSpecialLinesTool::tangentFromPointLoop(PerpLineSkPBlock* block)
{
    setupOverlayView();
    m_feedbackParams = block;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(activeLayer(), view());
    // The state of Option at the first click selects the tangent shown at the start; the loop then
    // follows the key as it changes.
    bool option = initialEventHasOptionModifier();
    block->fOtherTangent = option ? 1 : 0;
    CoordPoint p = block->fStart;
    updateTangentLineSketcherBlockAndShowSize(block, &p);
    updateLineFeedbackForSketcherBlock(block);

    int16_t phase = 1;
    uint8_t moved = 0;
    quint64 modifiers = 0;
    CoordPoint previous = block->fStart;
    CoordPoint next = block->fStart;
    bool escape = false;
    bool made = false;
    EventSource& source = AppKitServices::eventSource();
    for (;;) {
        const int answer = modalLMouse(
            63, &previous, &next, &phase, false, escape, false, 0, &modifiers, nullptr, &moved);
        if (answer != 0)
            break;
        if (phase == 2) {
            source.discard(EventMasks::KeyDown, source.currentEvent());
            escape = true;
        }
        const bool nowOption = modifiers & ModifierFlag::Option;
        // A change of Option alone also triggers an update, so the line jumps to the other tangent
        // without a mouse move.
        if (moved || nowOption != option) {
            option = nowOption;
            updateLineFeedbackForSketcherBlock(block);
            block->fOtherTangent = option ? 1 : 0;
            CoordPoint q = next;
            updateTangentLineSketcherBlockAndShowSize(block, &q);
            previous = next;
            updateLineFeedbackForSketcherBlock(block);
        }
        if (phase == 1) {
            // Accepts the click only strictly outside the circle, the same condition under which
            // TangentPointFromPoint succeeds. Otherwise the alert is shown and the loop goes on,
            // so the user can pick another point.
            if (CoordPointDistance(block->fCenter, next) > block->fRadius) {
                made = lineSketchDoIt(block);
                break;
            }
            presentTangentToolsIncorrectShapeAlert();
        }
    }
    palette.hide();
    removeOverlayeView();
    m_feedbackParams = nullptr;
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    if (guides.active())
        guides.removeGuides();
    setDefaultCursorPrompt();
    return made;
}

// Waits for a click on a second circle or arc. No overlay or palette is set up, as the line is not
// known until both shapes are.
bool QLSpecialLinesTool::tangentOfTwoCirclesLoop(PerpLineSkPBlock* block, CQLShape* first)
{
    int16_t phase = 1;
    quint64 modifiers = 0;
    CoordPoint previous = block->fStart;
    CoordPoint next = block->fStart;
    bool escape = false;
    CQLShape* second = nullptr;
    EventSource& source = AppKitServices::eventSource();
    for (;;) {
        const int answer = modalLMouse(
            4, &previous, &next, &phase, false, escape, false, 0, &modifiers, nullptr, nullptr);
        if (answer != 0)
            break;
        if (phase == 2) {
            source.discard(EventMasks::KeyDown, source.currentEvent());
            escape = true;
        }
        previous = next;
        if (phase != 1)
            continue;
        CQLShape* hit = HitShapeAtPoint(activeLayer(), next);
        if (IsCircleOrCircularArc(hit)) {
            second = hit;
            // The block now holds both clicked points, fStart from the first shape and fEnd from
            // the second. CircleTangentPoints reads them to choose the tangent.
            block->fEnd = next;
            break;
        }
        // The loop continues after a wrong click. The count carries on from earlier failed first
        // clicks, since doItsStuff resets it only after this method returns: two misses there and
        // two here raise the alert.
        countMistake();
        presentErrorForCurrentMistakeCountIfNeeded();
    }
    bool made = false;
    if (second) {
        CoordPoint c2;
        float r2 = 0;
        // The tests run in order: the same shape twice is refused, then the second circle is read,
        // then the tangent is computed. Only the last one replaces fStart and fEnd, and any
        // failure ends the sketch with the alert.
        if (second == first || !GetCircleCenterAndRadius(second, &c2, &r2)
            || !CircleTangentPoints(
                block->fCenter, c2, &block->fStart, &block->fEnd, block->fRadius, r2))
            presentTangentToolsIncorrectShapeAlert();
        else
            made = lineSketchDoIt(block);
    }
    setDefaultCursorPrompt();
    return made;
}

// --- Feedback and creation

void QLSpecialLinesTool::updateLineFeedbackForSketcherBlock(PerpLineSkPBlock* block)
{
    // Covers just the box spanned by the two current ends, so it has to be called both before and
    // after they change.
    if (block)
        InvalidateSketchFeedback(
            overlayView(), activeLayer(), SpanRect(block->fStart, block->fEnd), scrollOffset());
}

void QLSpecialLinesTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    // A line of zero length stands for having no valid position yet and is not drawn.
    if (!m_feedbackParams || m_feedbackParams->fStart == m_feedbackParams->fEnd)
        return;
    // The preview line is temporary and is freed at the end of each draw, unlike the one
    // lineSketchDoIt passes on to be saved.
    std::unique_ptr<CQLLineShape> line(CreateLineShapeFromSketchBlock(m_feedbackParams));
    if (line)
        DrawSketchFeedback(context, frame(), activeLayer(), line.get(), scrollOffset());
}

// Last step of every route. Returns false for a missing block or coinciding ends, which is how a
// second click on the anchor itself makes nothing.
bool QLSpecialLinesTool::lineSketchDoIt(LongLineSkPBlock* block)
{
    if (!block || block->fStart == block->fEnd)
        return false;
    // The handlers update only the two ends, so the extent is worked out here before the shape is
    // built from the block.
    block->fExtent = SpanRect(block->fStart, block->fEnd);
    SaveCreatedShape(activeLayer(), CreateLineShapeFromSketchBlock(block));
    return true;
}

void RegisterSpecialLinesTool()
{
    // Registers a factory under the class name; each call of it makes a new tool for the given
    // view and frame.
    QLToolsController::registerToolClass(QStringLiteral("QLSpecialLinesTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLSpecialLinesTool>(view, frame);
        });
}
