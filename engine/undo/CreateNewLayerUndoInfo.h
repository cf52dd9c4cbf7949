#pragma once

#include "engine/undo/UndoInfo.h"

#include <string>

class CDocument;

// Adds a named layer at the top of the document's chain and makes it active; undo takes the
// same layer out again and redo puts it back between its old neighbours.
class CreateNewLayerUndoInfo : public UndoInfo {
public:
    CreateNewLayerUndoInfo(CDocument* document, const std::string& name);
    // An undone record owns its layer and deletes it.
    ~CreateNewLayerUndoInfo() override;

    CreateNewLayerUndoInfo(const CreateNewLayerUndoInfo&) = delete;
    CreateNewLayerUndoInfo& operator=(const CreateNewLayerUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Add Layer"; }

    Layer* fNewLayer = nullptr;
    Layer* fPreviousLayer = nullptr; // active before the layer was added
    CDocument* fDocument; // not owned
    std::string fName;
};
