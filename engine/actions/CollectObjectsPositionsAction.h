#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/document/Layer.h"

// Records where each visited shape (and each member of a visited container) stands in its
// layer's list, so that it can be put back between the same neighbours. Locked shapes too.
class CollectObjectsPositionsAction : public NonDestructiveAction {
public:
    CollectObjectsPositionsAction(Layer* layer, ShapePositionMap* positions);

    bool CanApplyTo(CQLShape* shape) override;
    int ApplyToShape(CQLShape* shape) override;

    ShapePositionMap* fPositions; // the caller's
};
