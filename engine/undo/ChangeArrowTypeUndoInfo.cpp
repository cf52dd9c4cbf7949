/*
 * Exchanges stored end marks with those in the shapes' pens, so running the swap twice restores
 * the start.
 */
#include "engine/undo/ChangeArrowTypeUndoInfo.h"

#include "engine/shapes/CQLShape.h"

ChangeArrowTypeUndoInfo::ChangeArrowTypeUndoInfo(
    Layer* layer, const TDynamicArray<CQLShape*>& shapes, int kind, int whichEnd)
    : UndoInfo(layer)
    , fWhichEnd(whichEnd)
{
    // Takes the caller's list as the shapes; fValues gets one entry for each, because Swap reads
    // both arrays with the same index.
    fShapes = shapes;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
        fValues.Append(int16_t(kind));
}

void ChangeArrowTypeUndoInfo::UndoRedo()
{
    Swap();
    UndoInfo::UndoRedo();
}

void ChangeArrowTypeUndoInfo::Swap()
{
    const int end = fWhichEnd ? 0 : 1;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i) {
        CQLShape* shape = fShapes[i];
        const int16_t old = shape->fPenModel.fEndCap[end];
        shape->fPenModel.fEndCap[end] = int8_t(fValues[i] & 0xFF);
        shape->Invalidate();
        fValues[i] = old;
    }
}
