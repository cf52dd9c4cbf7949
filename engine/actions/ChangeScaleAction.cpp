/*
 * Hands shapes of kinds 41, 65 to 70 and 72 to the scale hook, then updates the dimensions among
 * them.
 */
#include "engine/actions/ChangeScaleAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/CQLShape.h"

ChangeScaleAction::ChangeScaleAction(Layer* layer, double factor)
    : NonDestructiveAction(0, layer, nullptr)
    , fFactor(factor)
{
}

int ChangeScaleAction::ApplyToShape(CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    const bool dimension = (type >= 65 && type <= 70) || type == 72;
    if (type != 41 && !dimension)
        return 1;
    if (auto scale = GetEditingHooks().fChangeScale)
        scale(shape, fSrcLayer, fFactor);
    if (dimension) {
        // Must follow the hook, so that extents and datum come from the rescaled shape.
        shape->RecalcExtents();
        shape->UpdateDatum();
    }
    return 1;
}
