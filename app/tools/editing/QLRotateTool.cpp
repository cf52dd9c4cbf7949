/*
 * Rotates the selected shapes by dragging a handle. doItsStuff first trims the selection, then
 * setupFeedbackParamsWith fills the block in m_feedbackParams that the mouse, drawing and commit
 * steps share. Its loop passes each new point to updateSketcherBlock, which edits degrees, minutes
 * or seconds depending on modifiers_Counter. Overlay redraws read the same block to preview the
 * turned shapes and draw the handle, without changing the document's angle. When the loop ends
 * without a cancel, the final angle goes to RotateSelectionWithUndo, and the block is cleared
 * after that.
 */
#include "app/tools/editing/QLRotateTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/ViewBridges.h"
#include "engine/actions/DrawForDragAction.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/imaging/AlphaPremultipliedZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The start angle of an absolute rotation; none for selections that have no one angle. A
// lone dimension text cannot be rotated at all.
std::optional<float> StartAngle(Layer* layer, bool* refuse)
{
    *refuse = false;
    const uint64_t n = layer->GetSelectionCount();
    const ShapeArray& selection = layer->GetSelection();
    if (n == 1) {
        if (selection[0]->fShapeType == kDimensionTextKind) {
            *refuse = true;
            return std::nullopt;
        }
        return selection[0]->fAngle;
    }
    // Two shapes have one start angle just when at least one of them is a dimension text; two
    // other shapes fall through to none, as do empty and larger selections.
    if (n == 2) {
        CQLShape* a = selection[0];
        CQLShape* b = selection[1];
        const bool aText = a->fShapeType == kDimensionTextKind;
        const bool bText = b->fShapeType == kDimensionTextKind;
        const bool aDim = a->fShapeType == kDimensionLineKind;
        const bool bDim = b->fShapeType == kDimensionLineKind;
        if (aText && bText)
            return b->fAngle;
        if ((aDim && bText) || (bDim && aText))
            return a->fAngle;
        if (aText && !bDim)
            return b->fAngle;
        if (bText && !aDim)
            return a->fAngle;
    }
    return std::nullopt;
}

double Fixed16(int32_t fract)
{
    // Passes through 16.16 fixed point, so the result is a multiple of 1/65536: a fixed value of
    // 32768 gives 0.5.
    Fixed f = 0;
    Frac2FixInto(f, fract);
    return double(f) / 65536.0;
}

} // namespace

RotSketcherBlock::RotSketcherBlock()
    : fBlock(nullptr, nullptr)
{
}

QLRotateTool::~QLRotateTool() = default;

Cursor QLRotateTool::currentCursorForFlagModifiers(quint64)
{
    return QLCursors::rotateCursor();
}

bool QLRotateTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    // Command at the press, no layer, or nothing unlocked in the selection refuses the drag before
    // any cursor, overlay or block has been set up.
    if (event.hasCommandModifier() || !layer || !SelectionHasUnlockedShape(layer)) {
        AppKitServices::beeper().beep();
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return result;
    }
    CursorService& cursors = AppKitServices::cursors();
    cursors.push(QLCursors::rotateHandleCursor());
    const CoordPoint start = initialLPointForEvent(event);
    // Locked shapes go first so that they don't pull their linked shapes in; the second pass drops
    // locked shapes that the links have just added.
    Layer::DeselectLockedShapes(layer);
    if (layer->HasSelection()) {
        Layer::SelectLinkedShapes(layer);
        Layer::DeselectLockedShapes(layer);
    }
    // Deselecting may have emptied the selection, and setup refuses a lone dimension text. Only
    // the cursor needs undoing here, since the overlay and palette come later.
    if (!layer->HasSelection() || !setupFeedbackParamsWith(start)) {
        cursors.pop();
        return false;
    }
    RotSketcherBlock* block = m_feedbackParams.get();
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());

    CoordPoint oldPoint = start;
    CoordPoint newPoint = start;
    quint64 previousModifiers = event.modifierFlags();
    bool cancelled = false;
    for (;;) {
        int16_t phase = 0;
        quint64 modifiers = 0;
        uint8_t moved = 0;
        // A non-zero result means the drag was cancelled: the overlay and palette still go away
        // below, but no rotation is applied.
        if (modalLMouse(kSnapAutoscrollBit, &oldPoint, &newPoint, &phase, true, true, true, 0,
                &modifiers, nullptr, &moved)
            != 0) {
            cancelled = true;
            break;
        }
        // Keeps just the keys that went down since the last step, so holding Shift counts once and
        // a key already held at the press doesn't count.
        const quint64 wentDown = modifiers & ~previousModifiers;
        previousModifiers = modifiers;
        if (wentDown & ModifierFlag::Shift) {
            // The counter stays within 1 to 3, for degrees, minutes and seconds. From 1, two
            // presses of Shift reach seconds and a third does nothing; each press of Command steps
            // back by one.
            if (block->modifiers_Counter <= 2)
                ++block->modifiers_Counter;
            // Forces an update with the mouse at rest, so that the new unit shows at once.
            moved = 1;
        }
        if (wentDown & ModifierFlag::Command) {
            if (block->modifiers_Counter >= 2)
                --block->modifiers_Counter;
            moved = 1;
        }
        if (moved) {
            updateFeedbackForSketcherBlock(block);
            // Must be set before the update, because rotFeedbackForLocPoint reads Shift from it to
            // turn snapping off.
            block->fModifierKey = modifiers;
            updateSketcherBlock(block, newPoint);
            updateFeedbackForSketcherBlock(block);
            oldPoint = newPoint;
        }
        // Tested after the update, so the point of the last step still counts.
        if (phase == 2)
            break;
    }
    palette.hide();
    removeOverlayeView();
    if (!cancelled) {
        // The committed angle is rebuilt from the degree, minute and second fields that the drag
        // edited.
        float angle = DMSToDegrees(block->fDegree, block->fMinute, block->fSecond);
        block->fBlock.fAngle = angle;
        // An absolute drag edits the shape's own angle, while the command needs the amount to
        // turn: from 30 to 75 it turns by 45. The difference goes through degrees, minutes and
        // seconds too, so it is rounded in the same way as a typed-out angle.
        if (block->fIsAbsolute) {
            block->fDeltaAngle = angle - block->fPrevAngle;
            int16_t d = 0;
            int16_t m = 0;
            int16_t s = 0;
            DegreesToDMS(block->fDeltaAngle, d, m, s);
            angle = DMSToDegrees(d, m, s);
        }
        block->fBlock.fSinCos = TSinCos(angle);
        RotateSelectionWithUndo(layer, block->fBlock.fRotAbout, block->fBlock.fRefLongPoint, angle);
    }
    // The commit above still reads the block, so it can't be cleared any earlier.
    clearFeedbackParams();
    cursors.pop();
    return result;
}

bool QLRotateTool::setupFeedbackParamsWith(const CoordPoint& start)
{
    Layer* layer = activeLayer();
    if (!layer)
        return false;
    auto block = std::make_unique<RotSketcherBlock>();
    block->fModifierKey = initialEvent().modifierFlags();
    block->fIncrement = 1;
    block->modifiers_Counter = 1;
    block->fBlock.fRefLongPoint = CoordPoint(0, 0);
    const QPointF scroll = scrollOffset();
    // CoordPoint takes the vertical value first, hence y before x.
    block->fBlock.fScrollOffset = CoordPoint(float(scroll.y()), float(scroll.x()));
    block->fBlock.fFirstTime = 1;
    block->fAnchor = start;

    bool refuse = false;
    const std::optional<float> startAngle = StartAngle(layer, &refuse);
    if (refuse)
        return false;
    // With a start angle the drag edits that angle, and fPrevAngle keeps the starting value to
    // subtract in the preview and at the commit.
    if (startAngle) {
        block->fBlock.fAngle = block->fPrevAngle = *startAngle;
        DegreesToDMS(*startAngle, block->fDegree, block->fMinute, block->fSecond);
        block->fIsAbsolute = 1;
    }

    // With Option the selection turns about the pressed point, which is also where the handle
    // sits.
    if (initialEventHasOptionModifier()) {
        block->fBlock.fRotAbout = 3;
        block->fAnchor = block->fBlock.fRefLongPoint = start;
    } else {
        // Linked shapes within a larger selection turn together about the centre of its bounds:
        // top 10, bottom 30, left 0 and right 40 give v 20, h 20. Otherwise fRotAbout is 1 and the
        // reference point stays at (0, 0).
        if (layer->GetSelectionCount() > 1 && Layer::CountLinksWithinSelection(layer)) {
            block->fBlock.fRotAbout = 3;
            CoordRect bounds;
            GetSelectionBounds(layer, &bounds);
            block->fBlock.fRefLongPoint
                = CoordPoint((bounds.top + bounds.bottom) / 2, (bounds.left + bounds.right) / 2);
        } else {
            block->fBlock.fRotAbout = 1;
        }
        const float a = block->fBlock.fAngle;
        // Puts the anchor 30 surface units back from the press along the current angle, so the
        // press lies on the handle's arm and the drag starts without a jump. At angle 0 the anchor
        // is straight to the left of the press. The length is converted to model units, so the
        // handle keeps its size on screen at any zoom.
        const double r = double(layer->SurfaceToModelLength(25)) + layer->SurfaceToModelLength(5);
        block->fAnchor.h = float(start.h - r * Fixed16(AngleCosFract(a)));
        block->fAnchor.v = float(start.v - r * Fixed16(AngleSinFract(a)));
    }
    // The line has no length until the first update gives it another end.
    block->fBlock.fNextPoint = block->fAnchor;
    m_feedbackParams = std::move(block);
    return true;
}

void QLRotateTool::updateSketcherBlock(GenericSketcherBlock* generic, const CoordPoint& point)
{
    // The cast is unchecked: callers must pass a RotSketcherBlock or null.
    auto* block = static_cast<RotSketcherBlock*>(generic);
    if (!block)
        return;
    if (block->modifiers_Counter == 2)
        minFeedbackForLocPoint(point, block);
    else if (block->modifiers_Counter == 3)
        secFeedbackForLocPoint(point, block);
    else
        rotFeedbackForLocPoint(point, block);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    // The last argument tells the palette that the angle is relative, which is so when there was
    // no single start angle.
    if (palette.isActive())
        palette.displayAngleForLocation(point, block->fBlock.fAngle, !block->fIsAbsolute);
}

void QLRotateTool::rotFeedbackForLocPoint(const CoordPoint& point, RotSketcherBlock* block)
{
    block->fBlock.fNextPoint = point;
    // A point on the anchor has no direction, so the angle stays as it was; fNextPoint has already
    // moved, so the line still follows the pointer.
    if (point == block->fAnchor)
        return;
    // Straight to the right needs its own case, because a zero from PointAngle is taken below as
    // no change. Minutes and seconds stay: 45° 10′ 0″ becomes 0° 10′ 0″.
    if (point.v == block->fAnchor.v && point.h > block->fAnchor.h) {
        block->fDegree = 0;
        block->fBlock.fAngle = DMSToDegrees(0, block->fMinute, block->fSecond);
        return;
    }
    double c = PointAngle(CoordPoint(point.v - block->fAnchor.v, point.h - block->fAnchor.h));
    if (c == 0)
        return;
    CDocument* document = frame() ? frame()->GetDocument() : nullptr;
    const int n = document ? document->GetAngleSnap() : 0;
    // GetAngleSnap gives the number of steps in a full circle. With 8 steps an angle of 50 gives k
    // = 1 and snaps to 45. The result is rounded to 1/65536 of a degree, and holding Shift keeps
    // the free angle.
    if (n > 0 && !(block->fModifierKey & ModifierFlag::Shift)) {
        const long k = std::lround(n * c / 360.0);
        c = double(std::lround(double(k) * 360.0 / n * 65536.0)) / 65536.0;
    }
    block->fBlock.fAngle = float(c);
    // Overwrites all three fields, so minutes and seconds set earlier are lost once the pointer
    // moves in degree mode.
    DegreesToDMS(c, block->fDegree, block->fMinute, block->fSecond);
}

// Maps a full turn around the anchor to 0 to 59, 6 degrees for each minute or second. A direction
// of 93.4 rounds to 93 and gives 15; 359.6 rounds to 360, and the subtraction brings 60 back to 0.
// A zero from PointAngle returns the current value.
int16_t QLRotateTool::unitForLocPoint(
    const CoordPoint& point, RotSketcherBlock* block, int16_t current)
{
    block->fBlock.fNextPoint = point;
    if (point.v == block->fAnchor.v && point.h >= block->fAnchor.h)
        return 0;
    const float d = PointAngle(CoordPoint(point.v - block->fAnchor.v, point.h - block->fAnchor.h));
    if (d == 0)
        return current;
    int g = int(d + 0.5f);
    // The test also keeps a zero increment from dividing by zero.
    if (block->fIncrement != 0)
        g -= g % block->fIncrement;
    return int16_t(g / 6 - (g / 360) * 60);
}

void QLRotateTool::minFeedbackForLocPoint(const CoordPoint& point, RotSketcherBlock* block)
{
    // Only the minutes change; degrees and seconds keep what was set before, and the angle is put
    // together again from all three.
    block->fMinute = unitForLocPoint(point, block, block->fMinute);
    block->fBlock.fAngle = DMSToDegrees(block->fDegree, block->fMinute, block->fSecond);
}

void QLRotateTool::secFeedbackForLocPoint(const CoordPoint& point, RotSketcherBlock* block)
{
    block->fSecond = unitForLocPoint(point, block, block->fSecond);
    block->fBlock.fAngle = DMSToDegrees(block->fDegree, block->fMinute, block->fSecond);
}

void QLRotateTool::updateFeedbackForSketcherBlock(GenericSketcherBlock*)
{
    QLOverlayView* overlay = overlayView();
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!overlay || !scroll)
        return;
    const QRectF visible = scroll->documentVisibleRect();
    // The turning shapes can reach any part of the view, so all of it is redrawn, with a margin of
    // 16. The origin is near zero because overlay coordinates have the scroll offset taken off.
    overlay->setNeedsDisplayInRect(QRectF(-16, -16, visible.width() + 32, visible.height() + 32));
}

QPointF QLRotateTool::overlayPointOf(const CoordPoint& point)
{
    const QPointF p = surfacePointForLayerPoint(point);
    return p - scrollOffset();
}

void QLRotateTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    RotSketcherBlock* block = m_feedbackParams.get();
    Layer* layer = activeLayer();
    StdFrame* f = frame();
    if (!block || !layer || !f)
        return;
    // Shapes in the preview are drawn at an alpha of 0.375, so the unturned originals still show
    // through.
    AlphaPremultipliedZoomedTransformedScaledQuartzIS is(
        context, 0.375f, f->GetZoom(), float(layer->GetScale()));
    const QPointF scroll = scrollOffset();
    // Taken afresh at each redraw, since the view can scroll during the drag.
    block->fBlock.fScrollOffset = CoordPoint(float(scroll.y()), float(scroll.x()));
    DrawForDragAction draw(layer, &is);
    block->fBlock.fDrawForDragAction = &draw;
    drawFeedBack(block);
    // draw is local to this call, so the block must not keep its address.
    block->fBlock.fDrawForDragAction = nullptr;
    is.SetAlphaFactor(1);
    rotLine(context, block->fBlock.fNextPoint);
    rotBox(context, block->fAnchor, block->modifiers_Counter);
}

void QLRotateTool::drawFeedBack(RotSketcherBlock* block)
{
    block->fBlock.fSrcLayer = activeLayer();
    block->fBlock.fCmd = RotFeedbackAction::kCommand;
    // ApplyToSelection takes fAngle as the amount to turn, but the drag keeps the edited angle
    // there. For an absolute drag from 30 to 75 the field holds 45 during the call and 75 again
    // after it; without the restore the palette and the next step would work from the wrong angle.
    const float edited = block->fBlock.fAngle;
    float angle = edited;
    if (block->fIsAbsolute) {
        angle = edited - block->fPrevAngle;
        block->fDeltaAngle = angle;
    }
    // Nothing to turn, so no preview is drawn. fAngle hasn't been touched yet and needs no
    // restoring.
    if (angle == 0)
        return;
    block->fBlock.fAngle = angle;
    block->fBlock.fSinCos = TSinCos(angle);
    block->fBlock.ApplyToSelection();
    block->fBlock.fAngle = edited;
}

void QLRotateTool::rotLine(GraphicsContext& context, const CoordPoint& point)
{
    RotSketcherBlock* block = m_feedbackParams.get();
    if (!block)
        return;
    const QPointF a = overlayPointOf(block->fAnchor);
    const QPointF b = overlayPointOf(point);
    context.SaveGState();
    context.SetShouldAntialias(false);
    context.SetLineWidth(1);
    // The white under the black stands in for a shadow.
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? 1 : 0;
        const double c = pass == 0 ? 1 : 0;
        context.SetRGBStrokeColor(c, c, c, 1);
        context.BeginPath();
        context.MoveToPoint(a.x() + o, a.y() + o);
        context.AddLineToPoint(b.x() + o, b.y() + o);
        context.StrokePath();
    }
    const float direction
        = PointAngle(CoordPoint(point.v - block->fAnchor.v, point.h - block->fAnchor.h));
    if (direction != 0) {
        // Counter-clockwise on screen is towards negative angles in the y-down context.
        context.SetRGBStrokeColor(0, 0, 0, 1);
        context.BeginPath();
        // The arc starts straight to the right of the anchor, and its direction flag changes at
        // 180: 90 ends at -π/2 with the flag set, 270 at -3π/2 with it clear.
        context.AddArc(a.x(), a.y(), 20, 0, -direction * kPi / 180.0, direction < 180);
        context.StrokePath();
    }
    context.RestoreGState();
}

void QLRotateTool::rotBox(GraphicsContext& context, const CoordPoint& centre, int16_t type)
{
    const QPointF c = overlayPointOf(centre);
    const double h = c.x();
    const double v = c.y();
    context.SaveGState();
    context.SetShouldAntialias(false);
    context.SetLineWidth(1);
    // Builds the whole handle as one path, shifted by o, and leaves the stroke to the caller, so
    // the same shape serves for the shadow and the black lines.
    auto body = [&](double o) {
        context.BeginPath();
        auto line = [&](double h1, double v1, double h2, double v2) {
            context.MoveToPoint(h1 + o, v1 + o);
            context.AddLineToPoint(h2 + o, v2 + o);
        };
        line(h, v - 25, h, v - 16);
        line(h, v + 25, h, v + 16);
        line(h - 25, v, h - 16, v);
        line(h + 25, v, h, v);
        // This ring and the mark after it show the unit being edited: a small ring for degrees,
        // one tick for minutes, two for seconds. The diagonal strokes appear in degree mode only.
        context.AddEllipseInRect(GRect {h + 33 + o, v - 4 + o, 7, 8});
        if (type == 1) {
            context.AddEllipseInRect(GRect {h + 41 + o, v - 4 + o, 4, 4});
            for (int sv : {-1, 1})
                for (int sh : {-1, 1})
                    line(h + sh * 16, v + sv * 16, h + sh * 7, v + sv * 7);
        } else {
            line(h + 42, v - 4, h + 42, v);
            if (type == 3)
                line(h + 44, v - 4, h + 44, v);
        }
    };
    // White a unit down and right under the black, for the shadow.
    context.SetRGBStrokeColor(1, 1, 1, 1);
    body(1);
    context.StrokePath();
    context.SetRGBStrokeColor(0, 0, 0, 1);
    body(0);
    context.StrokePath();
    context.SetRGBStrokeColor(0, 0, 0, 0.25);
    // Needs a path of its own because it is stroked at quarter opacity; its radius of 20 matches
    // the arc in rotLine.
    context.BeginPath();
    context.AddEllipseInRect(GRect {h - 20, v - 20, 40, 40});
    context.StrokePath();
    context.RestoreGState();
}

void RegisterRotateTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLRotateTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRotateTool>(view, frame);
        });
}
