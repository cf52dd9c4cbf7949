#pragma once

#include "engine/actions/DragAction.h"
#include "engine/undo/UndoInfo.h"

// Moves the selected shapes onto a line by the offsets of the action's per-shape table.
class DistributeUndoInfo : public UndoInfo {
public:
    DistributeUndoInfo(Layer* layer, const CoordPoint* offset);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Distribute on Line"; }

    DragAction fAction;
};
