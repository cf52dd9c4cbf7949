#pragma once

#include "engine/undo/BaseCreationDeletionUndoInfo.h"

// Replaces each unlocked selected text by a group of filled Bezier shapes, one per glyph,
// standing where the text stood in the layer's list.
class CreateTextOutlinesUndoInfo : public BaseCreationDeletionUndoInfo {
public:
    explicit CreateTextOutlinesUndoInfo(Layer* layer);
    ~CreateTextOutlinesUndoInfo() override;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

private:
    // Where the groups and their members go: each group in its text's place.
    ShapePositionMap fGroupPositions;
};
