/*
 * Locks or unlocks a layer's selection and remembers which shapes changed. Do widens the
 * selection, then Change applies the action and narrows fShapes to the shapes it reports; UndoRedo
 * runs Change on that list in the direction fDone calls for and selects the result.
 */
#include "engine/undo/LockUnlockUndoInfo.h"

#include "engine/actions/LockAction.h"
#include "engine/actions/SelectAnnotationAction.h"
#include "engine/actions/SelectDepShapeAction.h"
#include "engine/actions/SelectDimObjAction.h"
#include "engine/actions/UnlockAction.h"
#include "engine/document/Layer.h"

LockUnlockUndoInfo::LockUnlockUndoInfo(Layer* layer, bool lock)
    : UndoInfo(layer)
    , fLock(lock ? 1 : 0)
{
}

void LockUnlockUndoInfo::Change(bool lock)
{
    if (lock) {
        LockAction action(fLayer);
        action.ApplyToArray(&fShapes);
        // Shapes already in the wanted state drop out here: when three are locked and one was
        // locked before, two remain, and an undo leaves the third locked.
        fShapes = action.GetChangedShapes();
    } else {
        UnlockAction action(fLayer);
        action.ApplyToArray(&fShapes);
        fShapes = action.GetChangedShapes();
    }
}

void LockUnlockUndoInfo::Do()
{
    if (!fLayer)
        return;
    // The shapes that go with the selected ones join it first.
    if (fLock) {
        SelectDepShapeAction partners(fLayer);
        partners.ApplyToSelection();
    } else {
        SelectAnnotationAction labels(fLayer);
        labels.ApplyToSelection();
        SelectDimObjAction dimensions(fLayer);
        dimensions.ApplyToSelection();
    }
    // Read after the actions above, as they add to the selection.
    fShapes = fLayer->GetSelection();
    Change(fLock != 0);
}

void LockUnlockUndoInfo::UndoRedo()
{
    if (fLayer) {
        // Cleared first, so that only the changed shapes end up selected.
        fLayer->DeselectAll();
        // Undo of a lock and redo of an unlock unlock; the other two lock.
        Change(fLock ? !fDone : fDone);
        fLayer->SelectShapes(&fShapes, true);
    }
    UndoInfo::UndoRedo();
}
