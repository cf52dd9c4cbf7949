#pragma once

#include "engine/undo/UndoInfo.h"

class CDocument;

// Moves a layer just above another one (or to the bottom of the chain); undo and redo move it
// back above the layer that was below it.
class MoveLayerUndoInfo : public UndoInfo {
public:
    MoveLayerUndoInfo(CDocument* document, Layer* layer, Layer* after);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Move Layer"; }

    Layer* fAfter; // null: the bottom of the chain
    CDocument* fDocument; // not owned
};
