/*
 * Moves the layer and keeps in fAfter the neighbour it had below, so running the same step again
 * reverses the move.
 */
#include "engine/undo/MoveLayerUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"

MoveLayerUndoInfo::MoveLayerUndoInfo(CDocument* document, Layer* layer, Layer* after)
    : UndoInfo(layer)
    , fAfter(after)
    , fDocument(document)
{
}

void MoveLayerUndoInfo::Do()
{
    if (!fDocument || !fLayer)
        return;
    // Read before the move, which changes this neighbour.
    Layer* below = fLayer->GetPrev();
    fDocument->MoveLayer(fLayer, fAfter);
    fAfter = below;
}

void MoveLayerUndoInfo::UndoRedo()
{
    Do();
    UndoInfo::UndoRedo();
}
