#include "engine/actions/LockAction.h"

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
    shape->Invalidate(); // the highlight changes with the lock
    return 0;
}
