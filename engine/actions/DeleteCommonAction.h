#pragma once

#include "engine/actions/ApplyParams.h"

// The base of the deleting visitors: they reach every shape, locked ones included.
class DeleteCommonAction : public DestructiveAction {
public:
    DeleteCommonAction(int16_t cmd, Layer* layer);

    bool CanApplyTo(CQLShape* shape) override;
};
