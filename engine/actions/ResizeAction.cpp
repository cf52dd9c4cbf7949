/*
 * Resizes a shape between two invalidations, one for its old place and one for its new, then runs
 * the tidy-up tasks.
 */
#include "engine/actions/ResizeAction.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/TidyUpTask.h"

ResizeAction::ResizeAction(Layer* layer)
    : DestructiveAction(0, layer)
{
}

int ResizeAction::ApplyToShape(CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    if (type == 74 || type == 75 || type == 79)
        return 1;
    shape->Invalidate();
    shape->Resize(this);
    shape->Invalidate();
    RunTidyUpTasks();
    return 1;
}
