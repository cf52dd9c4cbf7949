/*
 * Swaps the layer's name with the stored one, so the same step serves both directions.
 */
#include "engine/undo/RenameLayerUndoInfo.h"

#include "engine/document/Layer.h"

RenameLayerUndoInfo::RenameLayerUndoInfo(Layer* layer, const std::string& name)
    : UndoInfo(layer)
    , fName(name)
{
}

void RenameLayerUndoInfo::Do()
{
    if (!fLayer)
        return;
    // Copied before SetName replaces it.
    std::string old = fLayer->GetName();
    fLayer->SetName(fName);
    fName = std::move(old);
}

void RenameLayerUndoInfo::UndoRedo()
{
    Do();
    UndoInfo::UndoRedo();
}
