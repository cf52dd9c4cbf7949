/*
 * Undo and redo repeat the move with negated offsets, after selecting the recorded shapes again
 * because the action works on the selection.
 */
#include "engine/undo/DistributeUndoInfo.h"
#include "engine/undo/UndoSupport.h"

#include "engine/shapes/TidyUpTask.h"

DistributeUndoInfo::DistributeUndoInfo(Layer* layer, const CoordPoint* offset)
    : UndoInfo(layer)
    , fAction(layer, offset ? *offset : CoordPoint())
{
}

void DistributeUndoInfo::Do()
{
    fAction.ApplyToSelection();
    RunTidyUpTasks();
}

void DistributeUndoInfo::UndoRedo()
{
    ReselectShapes(fLayer, &fShapes);
    fAction.NegateOffsets();
    Do();
    RunTidyUpTasks();
}
