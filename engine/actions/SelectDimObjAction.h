#pragma once

#include "engine/actions/ApplyParams.h"

// Run over the selection: the owners of selected dimension texts and the texts of selected
// dimension line shapes are selected too.
class SelectDimObjAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 1004;

    explicit SelectDimObjAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
};
