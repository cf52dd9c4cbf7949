/*
 * Locks shapes that are still unlocked, listing them in fChanged and invalidating their
 * highlights; already locked ones are skipped.
 */
#include "engine/actions/LockAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/CQLShape.h"

LockAction::LockAction(Layer* layer)
    : NonDestructiveAction(kCommand, layer, nullptr)
{
}

int LockAction::ApplyToShape(CQLShape* shape)
{
    if (shape->IsLocked())
        return 0;
    shape->SetLocked(true);
    fChanged.Append(shape);
    InvalidateHighlight(fSrcLayer, shape);
    return 0;
}
