/*
 * Applies a resize action to one shape and takes it back by applying it again with the offset
 * negated.
 */
#include "engine/undo/ResizeUndoInfo.h"

#include "engine/undo/ResizeSpecialUndoInfo.h"

ResizeUndoInfo::ResizeUndoInfo(Layer* layer, CQLShape* shape, int16_t handle,
    const CoordPoint& offset, uint8_t mode, float xFactor, float yFactor, uint8_t flag,
    const ResizeParams* params)
    : UndoInfo(layer)
    , fAction(layer)
{
    SetUpResizeAction(fAction, shape, handle, offset, mode, xFactor, yFactor, flag, params);
}

void ResizeUndoInfo::Do()
{
    fAction.FilterAndApply(fAction.fShape);
}

void ResizeUndoInfo::UndoRedo()
{
    // The sign flips on each call: (10, -4) becomes (-10, 4) for undo, then (10, -4) for redo.
    fAction.fParams.fOffset = CoordPoint(-fAction.fParams.fOffset.v, -fAction.fParams.fOffset.h);
    Do();
}
