#pragma once

#include "engine/actions/ApplyParams.h"

// Locks the unlocked shapes it visits and keeps them.
class LockAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 209;

    explicit LockAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
    TDynamicArray<CQLShape*> GetChangedShapes() const { return fChanged; }

    TDynamicArray<CQLShape*> fChanged;
};
