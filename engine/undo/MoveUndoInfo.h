#pragma once

#include "engine/actions/DragAction.h"
#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

// Moves shapes by an offset; undo and redo move them by the offset turned round.
class MoveUndoInfo : public UndoInfo {
public:
    MoveUndoInfo(Layer* layer, const ShapeArray& shapes, const CoordPoint& offset, bool shiftDown,
        bool labelDrag);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Move"; }

    DragAction fAction;
};
