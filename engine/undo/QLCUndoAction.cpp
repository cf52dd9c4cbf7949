#include "engine/undo/QLCUndoAction.h"

#include "engine/undo/BaseUndoInfo.h"

QLCUndoAction::QLCUndoAction(BaseUndoInfo* undoInfo)
    : fUndoInfo(undoInfo)
{
}

QLCUndoAction::~QLCUndoAction()
{
    delete fUndoInfo;
}

void QLCUndoAction::undoRedo()
{
    if (fUndoInfo)
        fUndoInfo->UndoRedo();
}
