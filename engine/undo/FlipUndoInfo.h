#pragma once

#include "engine/actions/FlipAction.h"
#include "engine/undo/UndoInfo.h"

// Mirrors the selection; several shapes are mirrored as one unit, grouped for the flip.
class FlipUndoInfo : public UndoInfo {
public:
    FlipUndoInfo(Layer* layer, int16_t direction);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Flip"; }

    FlipAction fAction;
};
