#pragma once

#include "engine/actions/ApplyParams.h"

// Unlocks the locked shapes it visits and keeps them.
class UnlockAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 210;

    explicit UnlockAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
    TDynamicArray<CQLShape*> GetChangedShapes() const { return fChanged; }

    TDynamicArray<CQLShape*> fChanged;
};
