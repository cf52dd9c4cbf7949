/*
 * Draws each visited shape through RedrawShapeCallback, using parameters of its own that start in
 * normal mode with empty update rectangles.
 */
#include "engine/actions/DrawForDragAction.h"

#include "engine/actions/ShapeRedraw.h"
#include "engine/shapes/LineEnds.h"

DrawForDragAction::DrawForDragAction(Layer* layer, IS* is)
    : DestructiveAction(0, layer)
    , fIS(is)
{
    fParams.fMode = RedrawParams::kNormalMode;
    fParams.fUpdateRect = kEmptyBounds;
    fParams.fDocUpdateRect = kEmptyBounds;
}

int DrawForDragAction::ApplyToShape(CQLShape* shape)
{
    RedrawShapeCallback(fIS, this, shape, &fParams);
    return 0;
}
