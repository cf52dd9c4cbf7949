#include "engine/undo/FlipUndoInfo.h"
#include "engine/undo/UndoSupport.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/TidyUpTask.h"

FlipUndoInfo::FlipUndoInfo(Layer* layer, int16_t direction)
    : UndoInfo(layer)
    , fAction(layer, direction)
{
}

void FlipUndoInfo::Do()
{
    if (!fLayer)
        return;
    const EditingHooks& hooks = GetEditingHooks();
    CQLShape* group = nullptr;
    if (fLayer->GetSelectionCount() >= 2 && hooks.fGroupSelection && hooks.fUngroupSelection)
        group = hooks.fGroupSelection(fLayer);
    // The selection in list order (the temporary group when one was made).
    ShapeArray selected;
    Layer::GetSelectedShapes(fLayer, &selected);
    fAction.ApplyToArray(&selected);
    RunTidyUpTasks();
    if (group)
        hooks.fUngroupSelection(fLayer);
}

void FlipUndoInfo::UndoRedo()
{
    const EditingHooks& hooks = GetEditingHooks();
    CQLShape* group = nullptr;
    if (fLayer && fShapes.GetCount() >= 2 && hooks.fGroupSelection && hooks.fUngroupSelection) {
        // The members mirror with the sums the first flip stored, as they have an owner now;
        // grouping the record's own shapes keeps shapes selected since out of it.
        ReselectShapes(fLayer, &fShapes);
        group = hooks.fGroupSelection(fLayer);
    }
    fAction.ApplyToArray(&fShapes);
    if (group)
        hooks.fUngroupSelection(fLayer);
    RunTidyUpTasks();
}
