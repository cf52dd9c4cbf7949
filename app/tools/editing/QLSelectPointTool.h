#pragma once

#include "app/view/QLTool.h"
#include "engine/geometry/CoordPoint.h"

#include <QPointer>

class QLSelectPointTool;

// Whoever asked for a point with the select-point tool.
class QLSelectPointToolDelegate {
public:
    virtual ~QLSelectPointToolDelegate();
    virtual void selectPointToolDidSelectPoint(
        QLSelectPointTool* tool, const CoordPoint& point, quint64 modifierFlags)
        = 0;
};

// Hands one unsnapped click to its selection delegate, which decides when the tool ends.
class QLSelectPointTool : public QLTool {
public:
    QLSelectPointTool(QLDocumentScreenView* view = nullptr, StdFrame* frame = nullptr);

    int64_t toolType() const override { return 8; }
    bool supportsToolId(int64_t id) const override { return id == 8; }
    Cursor currentCursorForFlagModifiers(quint64 flags) override;
    bool doItsStuff(const ToolEvent& event) override;
    void stop();
    void cancelOperation();

    QLSelectPointToolDelegate* selectionDelegate() const { return m_selectionDelegate; }
    void setSelectionDelegate(QLSelectPointToolDelegate* delegate)
    {
        m_selectionDelegate = delegate;
    }

private:
    QLSelectPointToolDelegate* m_selectionDelegate = nullptr; // not owned
};

// The active layer's point of an event's view location on whole pixels.
CoordPoint LayerPointForEvent(const QLTool& tool, const ToolEvent& event);

void RegisterPointPickingTools();
