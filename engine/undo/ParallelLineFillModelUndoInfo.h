#pragma once

#include "engine/stream/FillModel.h"
#include "engine/undo/UndoInfo.h"

// Sets the band fill of walls, opacity included; undo and redo swap each wall's own back.
class ParallelLineFillModelUndoInfo : public UndoInfo {
public:
    ParallelLineFillModelUndoInfo(
        Layer* layer, const TDynamicArray<CQLShape*>& walls, const FillModel& fill);

    void Do() override { Swap(); }
    void UndoRedo() override;
    const char* GetTitle() override { return "Parallel Line Change"; }

    TDynamicArray<FillModel> fValues; // one per wall: the model to put in place next

private:
    void Swap();
};
