/*
 * Runs modal mouse tracking for drawing tools and keeps the pointer display in step with it.
 * runTrackingLoop calls modalLMouse for one event at a time, and the point it yields is snapped,
 * reported to the delegate and stored in the tool's sketcher block. Outside the loop, the move,
 * enter, exit and key window handlers drive the same display. The cursor mode picks it: 0 leaves
 * the cursor to the base class, 1 uses the shared crosshair and 2 the shared prompt. The held snap
 * keys are kept per process, not per tool.
 */
#include "app/tools/framework/QLModalMouseSketcherTool.h"

#include "app/tools/framework/QLCrossHair.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "app/tools/framework/ViewGeometry.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/Layer.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/KeyCodes.h"

#include <QApplication>

#include <cmath>

namespace {

// Held snap keys: bit 0 E, bit 1 M, bit 2 C.
uint8_t gSnapKeys = 0;
// The kind of point to snap to: 0 none in particular, 1 end, 2 middle, 3 centre.
uint8_t gSnapToObjectType = 0;

} // namespace

// Periodic events come from the shared event source and would go on after the tool is gone.
QLModalMouseSketcherTool::~QLModalMouseSketcherTool()
{
    if (m_autoscrollActive)
        AppKitServices::eventSource().stopPeriodicEvents();
}

uint8_t QLModalMouseSketcherTool::snapToObjectType()
{
    return gSnapToObjectType;
}

void QLModalMouseSketcherTool::resetSnapKeys()
{
    gSnapKeys = 0;
    gSnapToObjectType = 0;
}

// Records a snap key going down or up and derives the snap kind from those still held. Answers
// true just when the kind changed, which tells the caller to snap the point again; a repeating key
// gives false.
bool QLModalMouseSketcherTool::updateSnapToObjectTypeForKeyCode(
    quint16 keyCode, bool keyDown, unsigned cursorMode)
{
    // Any other key leaves the bit at 0, and the mask then stays as it was in both directions.
    uint8_t bit = 0;
    if (keyCode == KeyCode::E)
        bit = 1;
    else if (keyCode == KeyCode::M)
        bit = 2;
    else if (keyCode == KeyCode::C)
        bit = 4;
    if (keyDown)
        gSnapKeys |= bit;
    else
        gSnapKeys &= uint8_t(~bit);
    // C wins over E, and E over M. With E held the kind is 1; pressing C as well makes it 3, and
    // letting C go brings back 1.
    const uint8_t wanted = (gSnapKeys & 4) ? 3 : (gSnapKeys & 1) ? 1 : (gSnapKeys & 2) ? 2 : 0;
    if (wanted == gSnapToObjectType)
        return false;
    gSnapToObjectType = wanted;
    QLCrossHair& crossHair = QLCrossHair::sharedCrossHair();
    // The snap cursors belong to crosshair mode. Kind 0 restores the pointing cursor that the
    // crosshair sets when it shows.
    if (cursorMode == 1 && crossHair.active() && crossHair.scrollView()) {
        const Cursor cursor = wanted == 1 ? QLCursors::snapToEnd()
            : wanted == 2                 ? QLCursors::snapToMiddle()
            : wanted == 3                 ? QLCursors::snapToCenter()
                                          : QLCrossHair::pointingCursor();
        AppKitServices::cursors().setViewCursor(crossHair.scrollView(), cursor);
    }
    return true;
}

bool QLModalMouseSketcherTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLSketcherTool::doItsStuff(event);
    if (QLDocumentScreenView* v = view()) {
        // Hands the keyboard focus back to the drawing if another widget in the window holds it
        // after the tool has run.
        QWidget* focus = v->window()->focusWidget();
        if (focus && focus != v)
            v->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

bool QLModalMouseSketcherTool::allowClickToStartShape() const
{
    return GetPreferences().GetClickToStartShape() != 0;
}

// The point where a shape starts, snapped unless the event rules it out. Kind 0 is passed, so held
// snap keys have no part in it.
CoordPoint QLModalMouseSketcherTool::initialLPointForEvent(const ToolEvent& event)
{
    QLDocumentScreenView* v = view();
    CoordPoint p = layerPointForViewPoint(
        v ? v->convertPointFromEvent(event) : event.locationInWindow(), false);
    if (allowSnappingForEvent(event))
        performSnapRoutinesForPoint(&p, 51, &event, 0);
    return p;
}

CoordPoint QLModalMouseSketcherTool::mouseCoordPoint()
{
    return layerPointForViewPoint(currentMousePoint(), false);
}

void QLModalMouseSketcherTool::stopPeriodicEvents()
{
    AppKitServices::eventSource().stopPeriodicEvents();
    m_autoscrollActive = false;
    // The stored drag event belongs to the autoscroll that ends here, so it is dropped too.
    m_lastDragEvent.reset();
}

void QLModalMouseSketcherTool::snapToGridIfNeededForPoint(CoordPoint* point, uint16_t snapControl)
{
    if (point && (snapControl & kSnapGridBit))
        SnapPointToGrid(point, FrameGridRecord(frame()));
}

// Moves the point in place. A frame that is no DocumentFrame gives false and leaves the point
// alone.
bool QLModalMouseSketcherTool::performSnapRoutinesForPoint(
    CoordPoint* point, uint16_t snapControl, const ToolEvent* event, uint16_t type)
{
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    if (!documentFrame)
        return false;
    const bool control = event && event->hasControlModifier();
    return PerformSnapRoutines(point, snapControl, control, type, documentFrame,
        &QLSmartSnapGuidesManager::sharedManager());
}


// Waits for one event and turns it into a new point and a phase: 1 button down, 2 button up, 0
// anything else. Returns 0 for an event taken and 2 for a timeout or a cancel. The point is
// compared with oldLPoint, which the caller must advance after each step.
int QLModalMouseSketcherTool::modalLMouse(uint16_t snapControl, CoordPoint* oldLPoint,
    CoordPoint* newLPoint, int16_t* trackPhase, bool, bool allowEscapeButtonCancelling,
    bool allowMovingOutsideLimitRect, double timeOut, quint64* modifiers, quint16* keyCode,
    uint8_t* didMouseMove)
{
    EventSource& source = AppKitServices::eventSource();
    EventMask mask = EventMasks::LeftMouseDown | EventMasks::LeftMouseUp | EventMasks::RightMouseUp
        | EventMasks::MouseMoved | EventMasks::LeftMouseDragged | EventMasks::AppKitDefined
        | EventMasks::Periodic | EventMasks::FlagsChanged;
    // Key presses are requested just when something here can use them: cancelling, the caller's
    // key code or the snap keys.
    if (allowEscapeButtonCancelling || keyCode || (snapControl & kSnapKeysBit))
        mask |= EventMasks::KeyDown;
    if (snapControl & kSnapKeysBit)
        mask |= EventMasks::KeyUp;
    const std::optional<ToolEvent> next = source.next(mask, source.deadlineAfter(timeOut));
    // A timeout and a cancel both return 2; this flag tells them apart.
    m_timedOut = !next;
    if (!next)
        return 2;
    const ToolEvent& event = *next;
    bool moved = false;
    // The mouse re-read and snapped after a key or modifier change.
    auto resnap = [&](bool snap) {
        *newLPoint = mouseCoordPoint();
        if (snap)
            performSnapRoutinesForPoint(newLPoint, snapControl, &event, snapToObjectType());
        // The display and the delegate hear of a key change just when it shifts the point.
        moved = !(*newLPoint == *oldLPoint);
        if (moved) {
            updateMouseRelatedUIForPoint(surfacePointForLayerPoint(*newLPoint));
            tellDelegate(*newLPoint);
        }
    };
    switch (event.type()) {
    case EventType::LeftMouseDown:
        *trackPhase = 1;
        break;
    // The point isn't read again on release, so the result is the last point tracked, with its
    // snapping.
    case EventType::LeftMouseUp:
        if (m_autoscrollActive)
            stopPeriodicEvents();
        *trackPhase = 2;
        break;
    case EventType::RightMouseUp:
    case EventType::AppKitDefined:
        *trackPhase = 0;
        break;
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged: {
        QLDocumentScreenView* v = view();
        const QPointF location = v ? v->convertPointFromEvent(event) : event.locationInWindow();
        *newLPoint = layerPointForViewPoint(location, !allowMovingOutsideLimitRect);
        // With nothing but the autoscroll bit set there is no snapping to do.
        if ((snapControl & ~kSnapAutoscrollBit) && allowSnappingForEvent(event))
            performSnapRoutinesForPoint(newLPoint, snapControl, &event, snapToObjectType());
        moved = !(*newLPoint == *oldLPoint);
        // The test for being inside uses the rounded position, while the layer point above comes
        // from the exact one.
        const QPointF pixel(
            RoundToSurface(float(location.x())), RoundToSurface(float(location.y())));
        QLDocumentScrollView* scroll = enclosingScrollView();
        // Without a scroll view there is nothing to scroll, so every position counts as inside.
        const bool inside = !scroll || scroll->documentVisibleRect().contains(pixel);
        if (inside) {
            if (m_autoscrollActive)
                stopPeriodicEvents();
        } else if ((snapControl & kSnapAutoscrollBit) && moved && !m_autoscrollActive) {
            // A mouse held still outside the view sends no events, so periodic ones, 0.1 seconds
            // apart, keep the scrolling going. The first step is made at once, and the flag
            // prevents a second start.
            source.startPeriodicEvents(0.1, 0.1);
            m_autoscrollActive = true;
            autoscroll();
            m_lastDragEvent = event;
        }
        if (moved) {
            updateMouseRelatedUIForPoint(surfacePointForLayerPoint(*newLPoint));
            tellDelegate(*newLPoint);
        }
        *trackPhase = 0;
        break;
    }
    case EventType::KeyDown:
        *trackPhase = 0;
        if (keyCode)
            *keyCode = event.keyCode();
        // Escape or Command-period. The early return skips the modifier and movement outputs, so
        // the caller must have set them beforehand.
        if (allowEscapeButtonCancelling
            && (event.keyCode() == KeyCode::Escape
                || (event.keyCode() == KeyCode::Period && event.hasCommandModifier()))) {
            *oldLPoint = *newLPoint;
            return 2;
        }
        // The order of the tests matters: updating the key state has a side effect and must not
        // happen when the snap keys are off.
        if ((snapControl & kSnapKeysBit)
            && updateSnapToObjectTypeForKeyCode(event.keyCode(), true, cursorMode()))
            resnap(allowSnappingForEvent(event));
        break;
    case EventType::KeyUp:
        *trackPhase = 0;
        if ((snapControl & kSnapKeysBit)
            && updateSnapToObjectTypeForKeyCode(event.keyCode(), false, cursorMode()))
            resnap(allowSnappingForEvent(event));
        break;
    case EventType::FlagsChanged: {
        const bool command = event.hasCommandModifier();
        // Other modifiers also bring this event, so just a change of Command leads to a new snap.
        if (command != m_commandKeyPressed) {
            m_commandKeyPressed = command;
            const bool snap = allowSnappingForEvent(event);
            QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
            // Guides go before the point is read again, so none remain for a snap that no longer
            // applies.
            if (!snap && guides.active())
                guides.removeGuides();
            resnap(snap);
        }
        *trackPhase = 0;
        break;
    }
    case EventType::Periodic:
        // No more scrolling was possible, so the timer ends; a later move outside the view can
        // start it again.
        if (!autoscroll())
            stopPeriodicEvents();
        // The pointer as a move reads it, held inside the drawing when the loop keeps it there.
        *newLPoint = layerPointForViewPoint(currentMousePoint(), !allowMovingOutsideLimitRect);
        // Object and guide snapping are left out while scrolling; just the grid bit is passed on.
        snapToGridIfNeededForPoint(newLPoint, kSnapGridBit & snapControl);
        // The layer point can change under a still mouse because the view has scrolled beneath it.
        moved = !(*newLPoint == *oldLPoint);
        *trackPhase = 0;
        break;
    default:
        break;
    }
    if (didMouseMove)
        *didMouseMove = moved ? 1 : 0;
    if (modifiers)
        *modifiers = event.modifierFlags();
    return 0;
}

// The plain form of the loop, in which pressing Option doesn't count as a change by itself.
int QLModalMouseSketcherTool::callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint,
    CoordPoint* nextPoint, int16_t endPhase, GenericSketcherBlock* block,
    bool allowOptionClickCancelling, bool allowMovingOutsideLimitRect, double timeOut)
{
    return runTrackingLoop(snapControl, prevPoint, nextPoint, endPhase, block,
        allowOptionClickCancelling, allowMovingOutsideLimitRect, timeOut, false);
}

// Repeats modalLMouse until the phase equals endPhase or a step returns nonzero, and returns that
// result. On each change the block takes the new point and prevPoint catches up with nextPoint.
// The block may be null; it is then passed to the overrides as null.
int QLModalMouseSketcherTool::runTrackingLoop(uint16_t snapControl, CoordPoint* prevPoint,
    CoordPoint* nextPoint, int16_t endPhase, GenericSketcherBlock* block,
    bool allowOptionClickCancelling, bool allowMovingOutsideLimitRect, double timeOut,
    bool followOption)
{
    // A copy is needed because prevPoint moves along, and the click test below compares with the
    // first point.
    const CoordPoint start = *prevPoint;
    quint64 previousModifiers = 0;
    int result = 0;
    for (;;) {
        // Worked out anew each time, since endPhase can turn to 1 during the loop and cancelling
        // by key applies just then.
        const bool escape = endPhase == 1 && allowEscapeButtonCancelling();
        int16_t phase = 0;
        quint64 modifiers = 0;
        uint8_t moved = 0;
        result = modalLMouse(snapControl, prevPoint, nextPoint, &phase, allowOptionClickCancelling,
            escape, allowMovingOutsideLimitRect, timeOut, &modifiers, nullptr, &moved);
        if (result != 0)
            break;
        // The exclusive or leaves the Option bit set when it differs from the last event. The
        // former state starts at 0, so Option held from the outset counts as a change on the first
        // event.
        const bool optionChanged
            = followOption && ((modifiers ^ previousModifiers) & ModifierFlag::Option);
        previousModifiers = modifiers;
        if (moved || optionChanged) {
            // Called once with the block as it was and again after the update, so an override
            // meets both the old and the new shape. The method and modifiers must therefore not
            // change before this call.
            updateFeedbackForSketcherBlock(block);
            if (optionChanged && block)
                block->fMethod = (modifiers & ModifierFlag::Option) ? 0 : 1;
            if (block)
                block->fModifierKey = modifiers;
            updateSketcherBlock(block, *nextPoint);
            updateFeedbackForSketcherBlock(block);
            *prevPoint = *nextPoint;
            // The caller's time limit covers the wait before the first movement; once the user has
            // moved, it no longer applies.
            if (moved)
                timeOut = 0;
        }
        // A release on the starting point is a click, not a drag. endPhase goes from 2 to 1, so
        // the loop runs on without the button and ends at the next press. This must precede the
        // phase test below, which would otherwise end the loop on that release.
        if (allowClickToStartShape() && endPhase == 2 && phase == 2) {
            if (*nextPoint == start) {
                endPhase = 1;
                timeOut = 0;
            }
        }
        if (phase == endPhase)
            break;
    }
    // The same condition under which the last steps read key presses for cancelling. Otherwise
    // presses may have queued up during the drag, and they are thrown away.
    if (!(endPhase == 1 && allowEscapeButtonCancelling())) {
        EventSource& source = AppKitServices::eventSource();
        source.discard(EventMasks::KeyDown, m_lastDragEvent ? &*m_lastDragEvent : nullptr);
    }
    return result;
}

// Releases outside the loop must be recorded too, or a key let go there would still count as held.
void QLModalMouseSketcherTool::keyUp(const ToolEvent& event)
{
    updateSnapToObjectTypeForKeyCode(event.keyCode(), false, cursorMode());
}

void QLModalMouseSketcherTool::flagsChanged(const ToolEvent& event)
{
    // A tool without the mouse over it leaves the guides alone.
    if (!mouseEntered())
        return;
    const bool command = event.hasCommandModifier();
    if (command != m_commandKeyPressed)
        m_commandKeyPressed = command;
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    if (command && guides.active())
        guides.removeGuides();
}

// Follows the mouse between modal loops. The delegate gets the layer point, snapped where that
// applies, and the display gets the matching surface point.
void QLModalMouseSketcherTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    const QPointF location = v->convertPointFromEvent(event);
    const QPointF rounded(RoundToSurface(float(location.x())), RoundToSurface(float(location.y())));
    QLDocumentScrollView* scroll = enclosingScrollView();
    // In mode 0 or outside the visible part the pointer display stays at the mouse; a snapped
    // point replaces it below, so that the crosshair or prompt stands where a click would land.
    QPointF interfacePoint = rounded;
    CoordPoint p = layerPointForViewPoint(location, false);
    if (cursorMode() != 0 && scroll && scroll->documentVisibleRect().contains(rounded)) {
        if (allowSnappingForEvent(event))
            performSnapRoutinesForPoint(&p, 51, &event, 0);
        interfacePoint = surfacePointForLayerPoint(p);
    }
    tellDelegate(p);
    if (mouseEntered())
        updateMouseRelatedUIForPoint(interfacePoint);
}

// The shared display must be activated before the update further down, because it ignores points
// while inactive.
void QLModalMouseSketcherTool::handleMouseEntered(const ToolEvent& event)
{
    const unsigned mode = cursorMode();
    if (mode == 0)
        QLSketcherTool::handleMouseEntered(event);
    else if (mode == 1)
        QLCrossHair::sharedCrossHair().activate();
    else if (mode == 2)
        QLCursorPrompt::sharedCursorPrompt().activate();
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    const QPointF location = v->convertPointFromEvent(event);
    // Another window covering the drawing would otherwise have the crosshair or prompt appear
    // beneath it; the delegate is still told the point.
    if (!mouseIsOverOtherWindow())
        updateMouseRelatedUIForPoint(
            QPointF(RoundToSurface(float(location.x())), RoundToSurface(float(location.y()))));
    tellDelegate(layerPointForViewPoint(location, false));
}

void QLModalMouseSketcherTool::handleMouseExited(const ToolEvent& event)
{
    const unsigned mode = cursorMode();
    if (mode == 0)
        QLSketcherTool::handleMouseExited(event);
    else if (mode == 1)
        QLCrossHair::sharedCrossHair().deactivate();
    else if (mode == 2)
        QLCursorPrompt::sharedCursorPrompt().deactivate();
}

void QLModalMouseSketcherTool::updateMouseRelatedUIForPoint(QPointF point)
{
    const unsigned mode = cursorMode();
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    if (mode == 2 && QLCursorPrompt::sharedCursorPrompt().active()) {
        QLCursorPrompt::sharedCursorPrompt().updateWithPoint(point);
        // Guides follow the pointer display, using the active layer to convert their coordinates.
        guides.updateGuidesWithCoordsConverter(activeLayer());
    } else if (mode == 1 && QLCrossHair::sharedCrossHair().active()) {
        QLCrossHair::sharedCrossHair().updateWithPoint(point);
        guides.updateGuidesWithCoordsConverter(activeLayer());
    }
    // Ruler lines follow in every mode, even when the crosshair or prompt is inactive.
    updateRulerLinesForPoint(point);
}

// Binds the shared display to this window's scroll view, since another window may have used it
// last. It isn't activated here; entering the view or enabling mouse movements does that.
void QLModalMouseSketcherTool::windowDidBecomeKey()
{
    const unsigned mode = cursorMode();
    if (mode == 1) {
        QLCrossHair& crossHair = QLCrossHair::sharedCrossHair();
        crossHair.setScrollView(enclosingScrollView());
        auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
        crossHair.setCrossCursor(documentFrame && documentFrame->GetUseCrossCursor());
    } else if (mode == 2) {
        QLCursorPrompt::sharedCursorPrompt().setScrollView(enclosingScrollView());
    }
    if (mode == 1 || mode == 2)
        activateSmartSnapGuidesManagerIfNeeded();
}

void QLModalMouseSketcherTool::windowDidResignKey()
{
    QLSketcherTool::windowDidResignKey();
    const unsigned mode = cursorMode();
    if (mode == 1)
        QLCrossHair::sharedCrossHair().deactivate();
    else if (mode == 2)
        QLCursorPrompt::sharedCursorPrompt().deactivate();
    if (mode == 1 || mode == 2)
        deactivateSmartSnapGuidesManagerIfNeeded();
}

// The prompt gets its view and default settings before it is activated, so it can't show with
// those of an earlier tool.
void QLModalMouseSketcherTool::enableMouseMovementsProcessing()
{
    QLSketcherTool::enableMouseMovementsProcessing();
    const unsigned mode = cursorMode();
    if (mode == 2) {
        QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
        prompt.setScrollView(enclosingScrollView());
        setupDefaultCursorPromptSettings();
        prompt.activate();
    } else if (mode == 1) {
        enableCrossHairForMouseMovements();
    }
    if (mode == 1 || mode == 2)
        activateSmartSnapGuidesManagerIfNeeded();
}

void QLModalMouseSketcherTool::disableMouseMovementsProcessing()
{
    QLSketcherTool::disableMouseMovementsProcessing();
    const unsigned mode = cursorMode();
    if (mode == 2)
        QLCursorPrompt::sharedCursorPrompt().deactivate();
    else if (mode == 1)
        disableCrossHairForMouseMovements();
    if (mode == 1 || mode == 2)
        deactivateSmartSnapGuidesManagerIfNeeded();
}

// Setting the view creates the lines, and the cross style is then applied to them. Activation
// comes last, so on an inactive crosshair the update inside setCrossCursor draws nothing.
void QLModalMouseSketcherTool::enableCrossHairForMouseMovements()
{
    QLCrossHair& crossHair = QLCrossHair::sharedCrossHair();
    crossHair.setScrollView(enclosingScrollView());
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    crossHair.setCrossCursor(documentFrame && documentFrame->GetUseCrossCursor());
    crossHair.activate();
}

void QLModalMouseSketcherTool::disableCrossHairForMouseMovements()
{
    QLCrossHair::sharedCrossHair().deactivate();
}

// In modes 1 and 2 the shared crosshair or prompt sets the view's cursor, and a change by the base
// class would override it.
void QLModalMouseSketcherTool::updateCursorWithEvent(const ToolEvent* event)
{
    if (cursorMode() == 0)
        QLSketcherTool::updateCursorWithEvent(event);
}

// Needs both the tool's consent and the document's setting; a missing frame or document means off.
bool QLModalMouseSketcherTool::smartSnapOn() const
{
    CDocument* document = frame() ? frame()->GetDocument() : nullptr;
    return useSmartSnap() && document && document->IsSmartSnap();
}

void QLModalMouseSketcherTool::activateSmartSnapGuidesManagerIfNeeded()
{
    if (!smartSnapOn())
        return;
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    // The view and colour are set before activation, so the guides start out in the right window.
    guides.setScrollView(enclosingScrollView());
    guides.setGuidesColor(smartSnapGuidesColor());
    guides.activate();
}

void QLModalMouseSketcherTool::deactivateSmartSnapGuidesManagerIfNeeded()
{
    if (!smartSnapOn())
        return;
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    guides.deActivate();
    guides.setScrollView(nullptr);
}

// Takes the colour chosen for the document, or for none when there is no frame, and makes it fully
// opaque.
QColor QLModalMouseSketcherTool::smartSnapGuidesColor() const
{
    const CDocument* document = frame() ? frame()->GetDocument() : nullptr;
    const InterfaceColor c = ChooseInterfaceColor(document, kSmartSnapInterfaceColor);
    return QColor::fromRgbF(c.fRed, c.fGreen, c.fBlue, 1);
}
