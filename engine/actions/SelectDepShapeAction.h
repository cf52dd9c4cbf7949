#pragma once

#include "engine/actions/ApplyParams.h"

// Run over the selection: the partners of selected annotation shapes are selected too (the
// measured shape of a value, the owner of a dimension text, the text of a dimension line).
class SelectDepShapeAction : public NonDestructiveAction {
public:
    explicit SelectDepShapeAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
};
