#pragma once

#include "engine/actions/ApplyParams.h"

// After a layer's scale changed: texts scale their font sizes, dimensions measure and lay
// themselves out again (through the hooks of their kinds).
class ChangeScaleAction : public NonDestructiveAction {
public:
    ChangeScaleAction(Layer* layer, double factor);

    int ApplyToShape(CQLShape* shape) override;

    double fFactor;
};
