/*
 * Exchanges each wall's fill model with the one stored at the same index, so first run, undo and
 * redo share one step.
 */
#include "engine/undo/ParallelLineFillModelUndoInfo.h"

#include "engine/shapes/CQLWall.h"

ParallelLineFillModelUndoInfo::ParallelLineFillModelUndoInfo(
    Layer* layer, const TDynamicArray<CQLShape*>& walls, const FillModel& fill)
    : UndoInfo(layer)
{
    fShapes = walls;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
        fValues.Append(fill);
}

void ParallelLineFillModelUndoInfo::UndoRedo()
{
    Swap();
    UndoInfo::UndoRedo();
}

void ParallelLineFillModelUndoInfo::Swap()
{
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i) {
        auto* wall = dynamic_cast<CQLWall*>(fShapes[i]);
        // A shape that is no wall is passed over but keeps its value, so the indexes stay aligned.
        if (!wall)
            continue;
        const FillModel old = wall->GetWallFillModel();
        wall->SetWallFillModel(fValues[i]);
        wall->Invalidate();
        fValues[i] = old;
    }
}
