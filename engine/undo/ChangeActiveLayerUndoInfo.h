#pragma once

#include "engine/undo/UndoInfo.h"

class CDocument;

// Makes a layer the document's active one; undo and redo swap it with the one it replaced.
class ChangeActiveLayerUndoInfo : public UndoInfo {
public:
    ChangeActiveLayerUndoInfo(CDocument* document, Layer* layer);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Change Layer"; }

    CDocument* fDocument; // not owned
    Layer* fSwapLayer; // not owned: the layer to make active next
};
