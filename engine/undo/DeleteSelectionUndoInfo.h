#pragma once

#include "engine/undo/BaseCreationDeletionUndoInfo.h"

#include <utility>
#include <vector>

// Deletes (or cuts) the shapes selected when it was built: Do and redo take them out, undo
// puts them back; the record deletes them when it goes while they are out.
class DeleteSelectionUndoInfo : public BaseCreationDeletionUndoInfo {
public:
    enum Kind : int32_t { kDelete = 0, kCut = 1 };

    explicit DeleteSelectionUndoInfo(Layer* layer);
    ~DeleteSelectionUndoInfo() override;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;
    void SetKind(int32_t kind) { fKind = kind; }

    int32_t fKind = kDelete;
    // The text links cut to close chains over the deleted texts: {text, following text}.
    std::vector<std::pair<CQLShape*, CQLShape*>> fTextLinks;

private:
    void RepairTextChains();
};
