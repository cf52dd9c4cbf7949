/*
 * Draws each visited shape through RedrawShapeCallback with the caller's parameters, held by
 * pointer, so they must outlive the action.
 */
#include "engine/actions/DrawImageAction.h"

#include "engine/actions/ShapeRedraw.h"
#include "engine/shapes/LineEnds.h"

DrawImageAction::DrawImageAction(Layer* layer, IS* is, RedrawParams* params)
    : NonDestructiveAction(0, layer, nullptr)
    , fIS(is)
    , fParams(params)
{
}

int DrawImageAction::ApplyToShape(CQLShape* shape)
{
    RedrawShapeCallback(fIS, this, shape, fParams);
    return 0;
}
