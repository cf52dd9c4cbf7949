/*
 * Exchanges wall opacities with stored ones: a wall at 1.0 given 0.5 leaves 1.0 in the record for
 * the next swap.
 */
#include "engine/undo/ParallelLineOpacityUndoInfo.h"

#include "engine/shapes/CQLWall.h"

ParallelLineOpacityUndoInfo::ParallelLineOpacityUndoInfo(
    Layer* layer, const TDynamicArray<CQLShape*>& walls, float opacity)
    : UndoInfo(layer)
{
    fShapes = walls;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
        fValues.Append(opacity);
}

void ParallelLineOpacityUndoInfo::UndoRedo()
{
    Swap();
    UndoInfo::UndoRedo();
}

void ParallelLineOpacityUndoInfo::Swap()
{
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i) {
        // Shapes that are not walls keep their unused entry, so fValues[i] still belongs to
        // fShapes[i].
        auto* wall = dynamic_cast<CQLWall*>(fShapes[i]);
        if (!wall)
            continue;
        const float old = wall->GetWallOpacity();
        wall->SetWallOpacity(fValues[i]);
        wall->Invalidate();
        fValues[i] = old;
    }
}
