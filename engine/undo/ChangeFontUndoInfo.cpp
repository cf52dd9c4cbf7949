/*
 * Runs a font change through an action that logs the shapes it touched, then replays that log for
 * undo and redo.
 */
#include "engine/undo/ChangeFontUndoInfo.h"

#include "engine/undo/TextUndoSupport.h"

ChangeFontUndoInfo::ChangeFontUndoInfo(const TDynamicArray<CQLShape*>& shapes, Layer* layer)
    : UndoInfo(nullptr)
    , fAction(std::make_unique<ChangeFontAction>(layer))
{
    fLayer = layer;
    fShapes = shapes;
}

void ChangeFontUndoInfo::Do()
{
    // Recording is on for this first pass only; UndoRedo walks fLog with it off.
    fAction->fRecording = true;
    fAction->ApplyToArray(&fShapes);
    fAction->fRecording = false;
    UpdateFontManagerFromSelection(fLayer);
}

void ChangeFontUndoInfo::UndoRedo()
{
    for (ChangeTextCommonAction::Entry& entry : fAction->fLog) {
        // The text is lent to the action through fSaved, and what the action leaves there goes
        // back into the entry for the next replay.
        fAction->fSaved = std::move(entry.fText);
        fAction->fValue = fDone;
        fAction->FilterAndApply(entry.fShape);
        entry.fText = std::move(fAction->fSaved);
        UpdateFontManagerFromSelection(fLayer);
    }
    UndoInfo::UndoRedo();
}
