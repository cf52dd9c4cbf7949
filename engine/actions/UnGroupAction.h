#pragma once

#include "engine/actions/ApplyParams.h"

// Frees the members it visits from their group.
class UnGroupAction : public DestructiveAction {
public:
    static constexpr int16_t kCommand = -709;

    explicit UnGroupAction(Layer* layer);

    int ApplyToShape(CQLShape* member) override;
};
