#pragma once

#include "engine/actions/ApplyParams.h"

// Makes the group the owner of the members it visits.
class GroupAction : public DestructiveAction {
public:
    static constexpr int16_t kCommand = -708;

    GroupAction(Layer* layer, CQLShape* group);

    int ApplyToShape(CQLShape* member) override;

    CQLShape* fGroup;
};
