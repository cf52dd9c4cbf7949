#pragma once

#include "app/view/QLTool.h"
#include "engine/geometry/CoordPoint.h"

// Waits for a click on a reference point with the cursor prompt, snapping the pointer to the
// active layer's shape points when the document snaps to objects.
class QLSelectRefPointTool : public QLTool, public QLParametrizedTool {
public:
    using QLTool::QLTool;

    bool supportsToolId(int64_t id) const override { return id == toolType(); }
    void activate() override;
    void finish() override;
    virtual QString cursorPromptText() const;
    void updateCursorWithEvent(const ToolEvent*) override { }
    // The point snapped in place; whether it changed.
    bool performSnapRoutinesForPoint(CoordPoint* point);
    void processMouseMoveEvent(const ToolEvent& event) override;
    void handleMouseEntered(const ToolEvent& event) override;
    void handleMouseExited(const ToolEvent& event) override;
    void enableMouseMovementsProcessing() override;
    void disableMouseMovementsProcessing() override;
    void windowDidBecomeKey() override;
    void windowDidResignKey() override;

    QVariantMap parameters() const override { return m_parameters; }
    void setParameters(const QVariantMap& parameters) override { m_parameters = parameters; }

protected:
    void tellDelegate(const CoordPoint& point);
    QPointF viewPointOfLayerPoint(const CoordPoint& point) const;

private:
    QVariantMap m_parameters;
};
