#pragma once

#include "engine/undo/BaseCreationDeletionUndoInfo.h"

#include <vector>

class CQLText;

// Cuts a chain after a text and takes the texts that followed out of the layer; every
// character stays with the text.
class UnlinkTextShapesUndoInfo : public BaseCreationDeletionUndoInfo {
public:
    UnlinkTextShapesUndoInfo(Layer* layer, CQLText* text);
    ~UnlinkTextShapesUndoInfo() override;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

private:
    CQLText* fText;
    // The first text that followed, which the chain joins again on undo.
    CQLText* fFirstFollower = nullptr;
};
