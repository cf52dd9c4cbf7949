#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/RedrawParams.h"

class IS;

// Draws the shapes a tool drags as its feedback; locked shapes are passed over.
class DrawForDragAction : public DestructiveAction {
public:
    DrawForDragAction(Layer* layer, IS* is);

    int ApplyToShape(CQLShape* shape) override;

    RedrawParams fParams;
    IS* fIS;
};
