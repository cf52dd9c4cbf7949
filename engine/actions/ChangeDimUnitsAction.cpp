/*
 * Sorts shapes by kind number: 74 and 75 are refreshed, 65 to 72 and 90 go to the unit conversion
 * hook, and the others are left alone.
 */
#include "engine/actions/ChangeDimUnitsAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/CQLShape.h"

ChangeDimUnitsAction::ChangeDimUnitsAction(Layer* layer, uint16_t units)
    : NonDestructiveAction(kCommand, layer, nullptr)
    , fUnits(units)
{
}

int ChangeDimUnitsAction::ApplyToShape(CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    if (type == 74 || type == 75) {
        if (const ValueShapeHooks& values = GetValueShapeHooks(); values.fRefresh)
            values.fRefresh(shape);
        return 1;
    }
    if (type == 79)
        return 1;
    if ((type >= 65 && type <= 72) || type == 90) {
        // The hook's result is returned as it is, so a kStopWalk bit in it ends the walk.
        if (auto convert = GetEditingHooks().fChangeDimUnits)
            return convert(shape, fSrcLayer, fUnits);
        return type == 90 ? 1 : 0;
    }
    return 0;
}
