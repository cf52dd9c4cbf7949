#include "engine/undo/UndoInfo.h"

UndoInfo::UndoInfo(Layer* layer)
    : fLayer(layer)
{
    if (layer && layer->HasSelection())
        fShapes = layer->GetSelection();
}

void UndoInfo::Reselect()
{
    if (!fLayer || fShapes.GetCount() == 0)
        return;
    fLayer->DeselectAll();
    fLayer->SelectShapes(&fShapes, true);
}
