/*
 * Merges the source layers into a receiving layer, renames it and takes the sources out of the
 * document, keeping them so that an undo can hand their shapes back. fName holds whichever name is
 * not in use and is swapped on every run. Do serves both the first run and each redo.
 */
#include "engine/undo/MergeLayersUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/undo/LayerUndoSupport.h"

MergeLayersUndoInfo::MergeLayersUndoInfo(CDocument* document, Layer* receiver,
    const TDynamicArray<Layer*>& sources, const std::string& name)
    : UndoInfo(receiver)
    , fSources(sources.begin(), sources.end())
    , fDocument(document)
    , fName(name)
{
}

MergeLayersUndoInfo::~MergeLayersUndoInfo()
{
    // The shapes of a merged-away layer live on in the receiving layer.
    if (fDone) {
        // While the merge is in effect the sources are out of the document and belong to the
        // record; after an undo they are back in it and must not be deleted here.
        for (Layer* layer : fSources)
            DeleteDetachedLayer(layer, false);
    }
}

void MergeLayersUndoInfo::Do()
{
    if (!fDocument || !fLayer)
        return;
    // Noted before the receiver becomes active, as the undo has to return to this layer, which may
    // be one of the sources.
    Layer* active = fDocument->GetActiveLayer();
    fDocument->SetActiveLayer(fLayer);
    std::string old = fLayer->GetName();
    fLayer->SetName(fName);
    fName = std::move(old);
    fLayer->MergeShapesFromLayers(fSources);
    for (Layer* source : fSources)
        fDocument->RemoveLayer(source);
    fPreviousActive = active;
}

void MergeLayersUndoInfo::UndoRedo()
{
    if (fDone) {
        if (fDocument && fLayer) {
            std::string old = fLayer->GetName();
            fLayer->SetName(fName);
            fName = std::move(old);
            fLayer->ReturnMergedShapes(fSources);
            // The layers go back last removed first, retracing the removals.
            for (auto it = fSources.rbegin(); it != fSources.rend(); ++it)
                fDocument->InsertLayer(*it);
            // This waits until the layers are back, since the layer to activate may be one of
            // them.
            fDocument->SetActiveLayer(fPreviousActive);
        }
    } else {
        Do();
    }
    UndoInfo::UndoRedo();
}
