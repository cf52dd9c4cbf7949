#pragma once

#include "engine/actions/ResizeAction.h"
#include "engine/undo/UndoInfo.h"

// A resize the position and size panel has already made; undo and redo resize the shape
// by the handle offset turned round.
class ResizeSpecialUndoInfo : public UndoInfo {
public:
    // The parameter block is copied when given.
    ResizeSpecialUndoInfo(Layer* layer, CQLShape* shape, int16_t handle, const CoordPoint& offset,
        uint8_t mode, float xFactor, float yFactor, uint8_t flag, const ResizeParams* params);

    void UndoRedo() override;
    const char* GetTitle() override { return "Resize"; }

    ResizeAction fAction;
};

// Fills a resize action as the resize records do.
void SetUpResizeAction(ResizeAction& action, CQLShape* shape, int16_t handle,
    const CoordPoint& offset, uint8_t mode, float xFactor, float yFactor, uint8_t flag,
    const ResizeParams* params);
