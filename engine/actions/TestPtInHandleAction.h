#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/geometry/CPoint.h"
#include "engine/geometry/CoordPoint.h"

class CSurfaceManager;

// The handle a click met, as the shape's handle enumeration reports it.
struct HandleHitQuery {
    CoordPoint fPoint; // drawing units
    CQLShape* fShape = nullptr;
    int16_t fHandle = 0;
    uint8_t fHandleValue = 0;
    CoordPoint fPosition;
    int16_t fSecondValue = 0;
    double fValues[4] = {};
};

// Whether a surface point lies in the box of a handle: from -3 to +4 surface units around its
// position, or -5 to +5 for kinds with the bit of value 2. A handle is refused when a required
// kind bit is missing or an excluded one is present.
bool TestPtInHandle(const CPoint& point, int kind, const CoordPoint& position, CSurfaceManager* layer,
    uint8_t required, uint8_t excluded);

// Finds the handle of a selected shape under a point; run over the selection or one shape.
class TestPtInHandleAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 204;

    TestPtInHandleAction(Layer* layer, HandleHitQuery* query, uint8_t requiredKinds,
        uint8_t excludedKinds, int16_t cmd = kCommand);

    int ApplyToShape(CQLShape* shape) override;

    HandleHitQuery* fQuery;
    uint8_t fRequiredKinds;
    uint8_t fExcludedKinds;

private:
    HitToleranceCache fTolerance;
};
