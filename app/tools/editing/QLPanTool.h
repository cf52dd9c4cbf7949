#pragma once

#include "app/view/QLTool.h"

// Scrolls the view by dragging the drawing; Shift at the press keeps the first axis moved.
class QLPanTool : public QLTool {
public:
    using QLTool::QLTool;

    int64_t toolType() const override { return 52; }
    bool supportsToolId(int64_t id) const override { return id == 52; }
    void activate() override;
    void finish() override;
    Cursor currentCursorForFlagModifiers(quint64 flags) override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    void flagsChanged(const ToolEvent& event) override;
    bool doItsStuff(const ToolEvent& event) override;
};

// The scroll change of a drag step in the window's y-down coordinates: the drawing follows
// the pointer.
QPointF PanScrollDelta(QPointF previous, QPointF next);

void RegisterPanTool();
