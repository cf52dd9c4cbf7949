/*
 * Undoes and redoes a resize that was applied before the record was made, by running the stored
 * action again with its offset negated. SetUpResizeAction fills the action for this record and for
 * the ordinary resize record.
 */
#include "engine/undo/ResizeSpecialUndoInfo.h"

void SetUpResizeAction(ResizeAction& action, CQLShape* shape, int16_t handle,
    const CoordPoint& offset, uint8_t mode, float xFactor, float yFactor, uint8_t flag,
    const ResizeParams* params)
{
    // The block goes in first, so the handle and offset set below win over the ones it carries.
    if (params)
        action.fParams = *params;
    action.fShape = shape;
    action.fParams.fHandle = handle;
    action.fParams.fOffset = offset;
    action.fMode = mode;
    action.fXFactor = xFactor;
    action.fYFactor = yFactor;
    action.fFlag = flag;
}

ResizeSpecialUndoInfo::ResizeSpecialUndoInfo(Layer* layer, CQLShape* shape, int16_t handle,
    const CoordPoint& offset, uint8_t mode, float xFactor, float yFactor, uint8_t flag,
    const ResizeParams* params)
    : UndoInfo(layer)
    , fAction(layer)
{
    SetUpResizeAction(fAction, shape, handle, offset, mode, xFactor, yFactor, flag, params);
}

void ResizeSpecialUndoInfo::UndoRedo()
{
    fAction.fParams.fOffset = CoordPoint(-fAction.fParams.fOffset.v, -fAction.fParams.fOffset.h);
    fAction.FilterAndApply(fAction.fShape);
}
