#pragma once

#include "app/tools/creation/QLDimensionTool.h"

class CQLShape;

// Adds a centre mark (71) at the centre of the circle, ellipse or arc clicked.
class QLCircleMarkDimensionTool : public QLDimensionTool {
public:
    using QLDimensionTool::QLDimensionTool;

    int64_t toolType() const override { return 546; }
    bool supportsToolId(int64_t id) const override { return id == 546; }
    void activate() override;
    QString cursorStringForState(int32_t state) const override;
    CQLShape* checkEdgePoint(const CoordPoint& p);
    bool doItsStuff(const ToolEvent& event) override;
};

// Makes the tools controller build QLCircleMarkDimensionTool for id 546.
void RegisterCircleMarkDimensionTool();
