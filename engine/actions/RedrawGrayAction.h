#pragma once

#include "engine/actions/ApplyParams.h"

class IS;
struct RedrawParams;

// Draws shapes of a greyed layer, in draw mode 4, when they reach into the update rectangle.
class RedrawGrayAction : public NonDestructiveAction {
public:
    RedrawGrayAction(Layer* layer, RedrawParams* params, IS* is);

    int ApplyToShape(CQLShape* shape) override;

    RedrawParams* fParams;
    IS* fIS;
};
