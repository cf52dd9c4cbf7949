/*
 * Exchanges the stored snap index with the layer's: stored 3 and layer 1 become 1 and 3.
 */
#include "engine/undo/SetGridUndoInfo.h"

#include "engine/document/Layer.h"

SetGridUndoInfo::SetGridUndoInfo(Layer* layer, int16_t snapIndex)
    : UndoInfo(layer)
    , fSnapIndex(snapIndex)
{
}

void SetGridUndoInfo::Do()
{
    if (!fLayer)
        return;
    const int16_t old = fLayer->GetSnapIndex();
    fLayer->SetSnapIndex(fSnapIndex);
    fSnapIndex = old;
}
