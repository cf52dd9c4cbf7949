/*
 * Takes a list of layers out of the document and puts them back, remembering the active layer if
 * the removal changed it. fDone tells which side currently holds the layers.
 */
#include "engine/undo/RemoveLayersUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/undo/LayerUndoSupport.h"

RemoveLayersUndoInfo::RemoveLayersUndoInfo(CDocument* document, TDynamicArray<Layer*>* layers)
    : UndoInfo(nullptr)
    , fLayers(layers ? layers : new TDynamicArray<Layer*>)
    , fDocument(document)
{
}

RemoveLayersUndoInfo::~RemoveLayersUndoInfo()
{
    if (fDone) {
        for (Layer* layer : *fLayers)
            DeleteDetachedLayer(layer, true);
    }
}

void RemoveLayersUndoInfo::Do()
{
    if (!fDocument)
        return;
    // Read before the loop, as removing the active layer can make another one active.
    Layer* active = fDocument->GetActiveLayer();
    for (Layer* layer : *fLayers)
        fDocument->RemoveLayer(layer);
    fPreviousActive = fDocument->GetActiveLayer() != active ? active : nullptr;
}

void RemoveLayersUndoInfo::UndoRedo()
{
    if (fDocument) {
        if (fDone) {
            // From the bottom: putting a layer back also repairs its upper neighbour's
            // record of what lies below it before that neighbour's turn comes.
            for (Layer* layer : *fLayers)
                fDocument->InsertLayer(layer);
            // Only after the loop, when the layer is back in the chain.
            if (fPreviousActive)
                fDocument->SetActiveLayer(fPreviousActive);
        } else {
            for (Layer* layer : *fLayers)
                fDocument->RemoveLayer(layer);
        }
    }
    UndoInfo::UndoRedo();
}
