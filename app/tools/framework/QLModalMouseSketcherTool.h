#pragma once

#include "app/tools/framework/QLSketcherTool.h"
#include "app/tools/framework/Snapping.h"
#include "engine/shapes/SketcherBlocks.h"

#include <QColor>

#include <optional>

// A tool that follows the mouse after a mouse-down in its own modal loop: it pulls the
// window's events, converts and snaps the mouse, autoscrolls, and feeds the tool's sketcher
// block and feedback. Between operations it keeps the crosshair or the cursor prompt, the
// smart-snap guides and the ruler lines on the mouse.
class QLModalMouseSketcherTool : public QLSketcherTool {
public:
    using QLSketcherTool::QLSketcherTool;
    ~QLModalMouseSketcherTool() override;

    // One event of the modal loop: 0 go on, 2 cancelled or no event before the time-out.
    int modalLMouse(uint16_t snapControl, CoordPoint* oldLPoint, CoordPoint* newLPoint,
        int16_t* trackPhase, bool allowOptionClickCancelling, bool allowEscapeButtonCancelling,
        bool allowMovingOutsideLimitRect, double timeOut, quint64* modifiers, quint16* keyCode,
        uint8_t* didMouseMove);
    // Whether the last modalLMouse answered 2 because no event came before its time-out.
    bool modalLMouseTimedOut() const { return m_timedOut; }
    // Runs the loop until the end phase (1 mouse-down, 2 mouse-up): 0 ended, 2 cancelled.
    virtual int callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint, CoordPoint* nextPoint,
        int16_t endPhase, GenericSketcherBlock* block, bool allowOptionClickCancelling,
        bool allowMovingOutsideLimitRect, double timeOut);

    bool doItsStuff(const ToolEvent& event) override;
    virtual bool allowSnappingForEvent(const ToolEvent& event) const
    {
        return !event.hasCommandModifier();
    }
    // The event's point on whole pixels in the active layer, snapped with 51 unless Command.
    CoordPoint initialLPointForEvent(const ToolEvent& event);
    // The mouse now in the active layer, unsnapped.
    CoordPoint mouseCoordPoint();
    virtual void updateSketcherBlock(GenericSketcherBlock*, const CoordPoint&) { }
    virtual void updateFeedbackForSketcherBlock(GenericSketcherBlock*) { }
    virtual bool allowClickToStartShape() const;
    virtual bool allowEscapeButtonCancelling() const { return allowClickToStartShape(); }
    // 0 the tool's cursor, 1 the crosshair, 2 the cursor prompt.
    virtual unsigned cursorMode() const { return 1; }
    virtual void setupDefaultCursorPromptSettings() { }
    void stopPeriodicEvents();
    void snapToGridIfNeededForPoint(CoordPoint* point, uint16_t snapControl);
    virtual bool performSnapRoutinesForPoint(
        CoordPoint* point, uint16_t snapControl, const ToolEvent* event, uint16_t snapToObjectType);
    virtual bool useSmartSnap() const { return true; }
    bool isKeyEventProcessingActive() const override { return snapToObjectType() != 0; }

    // The snap keys E, M and C held and the kind they select, shared by every tool.
    static uint8_t snapToObjectType();
    static bool updateSnapToObjectTypeForKeyCode(
        quint16 keyCode, bool keyDown, unsigned cursorMode);
    static void resetSnapKeys();

    void keyUp(const ToolEvent& event);
    void flagsChanged(const ToolEvent& event) override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    void handleMouseEntered(const ToolEvent& event) override;
    void handleMouseExited(const ToolEvent& event) override;
    void updateMouseRelatedUIForPoint(QPointF point);
    void windowDidBecomeKey() override;
    void windowDidResignKey() override;
    void enableMouseMovementsProcessing() override;
    void disableMouseMovementsProcessing() override;
    void enableCrossHairForMouseMovements();
    void disableCrossHairForMouseMovements();
    void updateCursorWithEvent(const ToolEvent* event) override;
    void activateSmartSnapGuidesManagerIfNeeded();
    void deactivateSmartSnapGuidesManagerIfNeeded();
    QColor smartSnapGuidesColor() const;

    bool autoscrollActive() const { return m_autoscrollActive; }
    void setAutoscrollActive(bool active) { m_autoscrollActive = active; }
    const std::optional<ToolEvent>& lastDragEvent() const { return m_lastDragEvent; }
    bool commandKeyPressedState() const { return m_commandKeyPressed; }
    void setCommandKeyPressedState(bool pressed) { m_commandKeyPressed = pressed; }

protected:
    // The tracking loop; the Option-handling variant also follows Option between steps.
    int runTrackingLoop(uint16_t snapControl, CoordPoint* prevPoint, CoordPoint* nextPoint,
        int16_t endPhase, GenericSketcherBlock* block, bool allowOptionClickCancelling,
        bool allowMovingOutsideLimitRect, double timeOut, bool followOption);
    bool smartSnapOn() const;

private:
    bool m_autoscrollActive = false;
    bool m_commandKeyPressed = false;
    bool m_timedOut = false;
    std::optional<ToolEvent> m_lastDragEvent;
};
