#pragma once

#include "engine/actions/DeleteCommonAction.h"

// Deletes the shapes it visits, taking them out of the layer first when it has one.
class DeleteAction : public DeleteCommonAction {
public:
    explicit DeleteAction(Layer* layer = nullptr);

    int ApplyToShape(CQLShape* shape) override;
    // Empties every container before its visit, so that each member, visited in its own
    // right, is deleted once.
    bool ApplyToLayer(bool fromBack) override;
};
