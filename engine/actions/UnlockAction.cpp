/*
 * Clears the lock of a shape, records the shape in fChanged and invalidates its highlight.
 */
#include "engine/actions/UnlockAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/CQLShape.h"

UnlockAction::UnlockAction(Layer* layer)
    : NonDestructiveAction(kCommand, layer, nullptr)
{
}

int UnlockAction::ApplyToShape(CQLShape* shape)
{
    // Shapes that are not locked stay out of fChanged.
    if (!shape->IsLocked())
        return 0;
    shape->SetLocked(false);
    fChanged.Append(shape);
    InvalidateHighlight(fSrcLayer, shape);
    return 0;
}
