#pragma once

#include "engine/undo/UndoInfo.h"

#include <string>
#include <vector>

class CDocument;

// Appends the shapes of source layers to a receiving layer, renames it and takes the source
// layers out of the chain; undo gives every source layer its shapes and place back.
class MergeLayersUndoInfo : public UndoInfo {
public:
    MergeLayersUndoInfo(CDocument* document, Layer* receiver, const TDynamicArray<Layer*>& sources,
        const std::string& name);
    // While the merge is in effect the emptied source layers are the record's.
    ~MergeLayersUndoInfo() override;

    MergeLayersUndoInfo(const MergeLayersUndoInfo&) = delete;
    MergeLayersUndoInfo& operator=(const MergeLayersUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Merge Layers"; }

    std::vector<Layer*> fSources;
    Layer* fPreviousActive = nullptr;
    CDocument* fDocument; // not owned
    std::string fName; // the name to put in place next
};
