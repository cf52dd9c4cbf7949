#pragma once

#include "app/tools/editing/QLSelectRefPointTool.h"

#include <QVariantMap>

// What the rotate dialog hands the rotation reference tool.
struct RotateToolSettings {
    float angle = 0; // degrees
    int32_t about = 0; // rotate-about mode
    CoordPoint point;
};

// The settings under "angle", "fabout", "pointV" and "pointH"; a missing key gives 0.
RotateToolSettings ReadRotateToolParameters(const QVariantMap& parameters);

// Rotates the selection about the clicked point by the rotate dialog's angle.
class QLRotationRefTool : public QLSelectRefPointTool {
public:
    using QLSelectRefPointTool::QLSelectRefPointTool;

    int64_t toolType() const override { return 5; }
    void activate() override;
    bool doItsStuff(const ToolEvent& event) override;

    RotateToolSettings rotSettings() const { return m_rotSettings; }
    void setRotSettings(const RotateToolSettings& settings) { m_rotSettings = settings; }

private:
    RotateToolSettings m_rotSettings;
};
