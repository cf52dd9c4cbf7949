#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/ShapeKinds.h"

struct TestOnShapeQuery;

// Toggles the selection of the shape under a point, with its linked partners; run on one
// shape (the top owner of the hit shape). With command 110 the caller has hit-tested already.
class PointSelectionAction : public NonDestructiveAction {
public:
    static constexpr int16_t kClickCommand = 110;

    PointSelectionAction(int16_t cmd, Layer* layer, TestOnShapeQuery* query);

    int ApplyToShape(CQLShape* shape) override;

    TestOnShapeQuery* fQuery;

private:
    int GroupResult() const { return fCmd == kClickCommand ? kStopWalk : 0; }
    int SelectValue(CQLShape* value, Layer* layer);
    int SelectDimensionText(CQLShape* text, Layer* layer);
    int SelectDimensionLine(CQLShape* line, Layer* layer);
    void Toggle(CQLShape* shape, Layer* layer);
};
