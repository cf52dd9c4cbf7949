/*
 * Adds a layer and afterwards moves that same object out of and back into the document. Both
 * branches of UndoRedo read fDone before the base call at its end, and pair each removal or
 * insertion with a change of active layer.
 */
#include "engine/undo/CreateNewLayerUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/undo/LayerUndoSupport.h"

CreateNewLayerUndoInfo::CreateNewLayerUndoInfo(CDocument* document, const std::string& name)
    : UndoInfo(nullptr)
    , fDocument(document)
    , fName(name)
{
}

CreateNewLayerUndoInfo::~CreateNewLayerUndoInfo()
{
    if (!fDone)
        DeleteDetachedLayer(fNewLayer, true);
}

void CreateNewLayerUndoInfo::Do()
{
    if (!fDocument)
        return;
    fNewLayer = fDocument->AddNewLayer(fName, false);
    // Read before SetActiveLayer replaces it, because undo makes this layer active again.
    fPreviousLayer = fDocument->GetActiveLayer();
    fDocument->SetActiveLayer(fNewLayer);
}

void CreateNewLayerUndoInfo::UndoRedo()
{
    if (fDocument && fNewLayer) {
        if (fDone) {
            fDocument->RemoveLayer(fNewLayer);
            fDocument->SetActiveLayer(fPreviousLayer);
        } else {
            fDocument->InsertLayer(fNewLayer);
            fDocument->SetActiveLayer(fNewLayer);
        }
    }
    UndoInfo::UndoRedo();
}
