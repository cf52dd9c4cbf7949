/*
 * Wraps a record's first run and its later reversals with the capture and restoring of follower
 * layouts.
 */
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

void QLCUndoAction::perform()
{
    if (!fUndoInfo)
        return;
    fFollowers.TakeBefore(fUndoInfo);
    fUndoInfo->Do();
    fFollowers.TakeAfter();
    fDone = true;
}

void QLCUndoAction::undoRedo()
{
    if (!fUndoInfo)
        return;
    fUndoInfo->UndoRedo();
    // Flipped before Restore, which needs the state just reached: false after an undo.
    fDone = !fDone;
    fFollowers.Restore(fDone);
}
