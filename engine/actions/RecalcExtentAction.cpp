#include "engine/actions/RecalcExtentAction.h"

#include "engine/shapes/CQLShape.h"

RecalcExtentAction::RecalcExtentAction(Layer* layer)
    : NonDestructiveAction(kCommand, layer, nullptr)
{
}

int RecalcExtentAction::ApplyToShape(CQLShape* shape)
{
    shape->RecalcExtents();
    return 0;
}
