#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/geometry/CoordPoint.h"

// What the point hit test fills in.
struct TestOnShapeQuery {
    // For a hit inside a group: the group.
    CQLShape* fHitShape = nullptr;
    // The next candidate behind the hit shape; the hit shape itself when there is none.
    CQLShape* fShapeBehind = nullptr;
    uint8_t fFlag = 0;
    CoordPoint fPoint; // drawing units
    CoordPoint fSecondPoint;
    // When set, only shapes of the listed types can be hit.
    int64_t fTypeCount = 0;
    const int16_t* fTypes = nullptr;
};

// Finds the front-most shape under a point, run over a layer from the front (the walk then
// answers false when something was hit).
class TestPtOnShapeAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 205;

    TestPtOnShapeAction(Layer* layer, TestOnShapeQuery* query, int16_t cmd = kCommand);

    int ApplyToShape(CQLShape* shape) override;
    // From the front (or the back), over the shapes that can be hit: those whose extents
    // reach the point within the margin and those whose attached values do.
    bool ApplyToLayer(bool fromBack) override;

    TestOnShapeQuery* fQuery;

private:
    bool PassesTypeFilter(int32_t type) const;
    bool HitsMetaPoly(CQLShape* shape);
    CQLShape* FindShapeBehind(CQLShape* hit) const;

    HitToleranceCache fTolerance;
};
