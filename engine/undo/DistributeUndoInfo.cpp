#include "engine/undo/DistributeUndoInfo.h"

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
    Reselect();
    fAction.NegateOffsets();
    Do();
    RunTidyUpTasks();
}
