/*
 * Exchanges the active layer with the stored one, so Do serves the first run, undo and redo alike;
 * a second run reverses the first.
 */
#include "engine/undo/ChangeActiveLayerUndoInfo.h"

#include "engine/document/CDocument.h"

ChangeActiveLayerUndoInfo::ChangeActiveLayerUndoInfo(CDocument* document, Layer* layer)
    : UndoInfo(nullptr)
    , fDocument(document)
    , fSwapLayer(layer)
{
}

void ChangeActiveLayerUndoInfo::Do()
{
    if (!fDocument)
        return;
    Layer* previous = fDocument->GetActiveLayer();
    fDocument->SetActiveLayer(fSwapLayer);
    fSwapLayer = previous;
}

void ChangeActiveLayerUndoInfo::UndoRedo()
{
    Do();
    UndoInfo::UndoRedo();
}
