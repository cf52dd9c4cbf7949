#pragma once

#include "engine/undo/ApplyAttributesUndoInfo.h"

// The attribute dropper: picked attributes applied to one shape (members one by one when it
// is a group).
class EyeDropperUndoInfo : public ApplyAttributesUndoInfo {
public:
    // The caller sets fAttributes and fTarget afterwards.
    explicit EyeDropperUndoInfo(Layer* layer);

    CQLShape* fTarget = nullptr; // not owned

protected:
    std::vector<CQLShape*> Targets() override;
};
