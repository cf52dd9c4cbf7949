#pragma once

#include "engine/actions/ApplyParams.h"

// Run over the selection: the attached area and perimeter values of selected shapes are
// selected too.
class SelectAnnotationAction : public NonDestructiveAction {
public:
    explicit SelectAnnotationAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
};
