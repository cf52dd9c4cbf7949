/*
 * Fills the caller's map with each shape's list neighbours, entering containers so that members
 * get entries of their own. It reads the links as they stand, so it has to run before shapes are
 * moved.
 */
#include "engine/actions/CollectObjectsPositionsAction.h"

#include "engine/shapes/CQLShape.h"

CollectObjectsPositionsAction::CollectObjectsPositionsAction(
    Layer* layer, ShapePositionMap* positions)
    : NonDestructiveAction(0, layer, nullptr)
    , fPositions(positions)
{
}

bool CollectObjectsPositionsAction::CanApplyTo(CQLShape* shape)
{
    return shape != nullptr;
}

int CollectObjectsPositionsAction::ApplyToShape(CQLShape* shape)
{
    if (fPositions)
        (*fPositions)[shape] = ShapePositions {shape->fPrev, shape->fNext};
    if (shape->IsContainer())
        ApplyToGroupMembers(shape, true);
    return 0;
}
