#pragma once

#include "engine/undo/UndoInfo.h"

// Sets the band opacity of walls; undo and redo swap each wall's own back.
class ParallelLineOpacityUndoInfo : public UndoInfo {
public:
    ParallelLineOpacityUndoInfo(Layer* layer, const TDynamicArray<CQLShape*>& walls, float opacity);

    void Do() override { Swap(); }
    void UndoRedo() override;
    const char* GetTitle() override { return "Opacity Change"; }

    TDynamicArray<float> fValues; // one per wall: the opacity to put in place next

private:
    void Swap();
};
