#pragma once

#include "engine/undo/UndoInfo.h"

#include <cstdint>

// Sets a layer's snap (grid) index; undo and redo swap it back.
class SetGridUndoInfo : public UndoInfo {
public:
    SetGridUndoInfo(Layer* layer, int16_t snapIndex);

    void Do() override;
    void UndoRedo() override { Do(); }
    const char* GetTitle() override { return "Set Grid"; }

    int16_t fSnapIndex;
};
