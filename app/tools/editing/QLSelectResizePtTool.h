/*
 * Declares a one-click point picker and the interface through which it answers, kept apart from
 * the tool delegate that is told when the tool ends.
 */
#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"

class QLSelectResizePtTool;

// The resize panels' side of the resize-point tool.
class QLSelectResizePtToolSelectionDelegate {
public:
    virtual ~QLSelectResizePtToolSelectionDelegate();
    // Called at most once per click, just before the tool reports itself finished; cancelling ends
    // the tool without this call.
    virtual void selectResizePtToolDidSelectPoint(
        QLSelectResizePtTool* tool, const CoordPoint& point)
        = 0;
};

// Takes one click, snapped to shape points only, for a resize panel, and ends.
class QLSelectResizePtTool : public QLModalMouseSketcherTool {
public:
    QLSelectResizePtTool(QLDocumentScreenView* view = nullptr, StdFrame* frame = nullptr);

    int64_t toolType() const override { return 7; }
    // Must accept the same id that toolType returns, so change the two together.
    bool supportsToolId(int64_t id) const override { return id == 7; }
    unsigned cursorMode() const override { return 2; }
    void setupDefaultCursorPromptSettings() override;
    bool useSmartSnap() const override { return false; }
    bool doItsStuff(const ToolEvent& event) override;
    // The override discards its snapControl argument, so passing other bits has no effect.
    bool performSnapRoutinesForPoint(CoordPoint* point, uint16_t snapControl,
        const ToolEvent* event, uint16_t snapToObjectType) override;
    void stop();
    void cancelOperation();

    QLSelectResizePtToolSelectionDelegate* selectionDelegate() const { return m_selectionDelegate; }
    void setSelectionDelegate(QLSelectResizePtToolSelectionDelegate* delegate)
    {
        m_selectionDelegate = delegate;
    }

private:
    // A click calls through this after only a null check, so the delegate must outlive the tool or
    // be reset to null first.
    QLSelectResizePtToolSelectionDelegate* m_selectionDelegate = nullptr; // not owned
};
