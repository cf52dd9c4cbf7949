#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordPoint.h"

// The auxiliary handle a click met.
class AuxiliaryHandleQueryParams {
public:
    CoordPoint fPoint;
    CQLShape* fShape = nullptr;
    int16_t fHandleIndex = -1;
};

// Finds the auxiliary handle of a selected, unlocked shape under a point.
class TestPtInAuxiliaryHandleAction : public DestructiveAction {
public:
    TestPtInAuxiliaryHandleAction(Layer* layer, AuxiliaryHandleQueryParams* query);

    int ApplyToShape(CQLShape* shape) override;

    AuxiliaryHandleQueryParams* fQuery;
};
