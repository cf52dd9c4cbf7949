#pragma once

#include "engine/actions/ResizeAction.h"
#include "engine/undo/UndoInfo.h"

// A resize of one shape by a handle; undo and redo resize by the handle offset turned round.
class ResizeUndoInfo : public UndoInfo {
public:
    ResizeUndoInfo(Layer* layer, CQLShape* shape, int16_t handle, const CoordPoint& offset,
        uint8_t mode, float xFactor, float yFactor, uint8_t flag, const ResizeParams* params);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Resize"; }

    ResizeAction fAction;
};
