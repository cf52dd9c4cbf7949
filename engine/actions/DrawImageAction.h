#pragma once

#include "engine/actions/ApplyParams.h"

class IS;
struct RedrawParams;

// Draws every shape it visits into an image (dragging shapes out as a picture).
class DrawImageAction : public NonDestructiveAction {
public:
    DrawImageAction(Layer* layer, IS* is, RedrawParams* params);

    int ApplyToShape(CQLShape* shape) override;

    IS* fIS;
    RedrawParams* fParams;
};
