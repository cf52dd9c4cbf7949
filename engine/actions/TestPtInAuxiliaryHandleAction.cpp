/*
 * Asks a visited shape whether the query's point meets one of its auxiliary handles; a hit stores
 * the shape and handle index and stops the walk.
 */
#include "engine/actions/TestPtInAuxiliaryHandleAction.h"

#include "engine/shapes/CQLShape.h"

TestPtInAuxiliaryHandleAction::TestPtInAuxiliaryHandleAction(
    Layer* layer, AuxiliaryHandleQueryParams* query)
    : DestructiveAction(0, layer)
    , fQuery(query)
{
}

int TestPtInAuxiliaryHandleAction::ApplyToShape(CQLShape* shape)
{
    if (!fQuery || shape->SelectsByExtents())
        return 0;
    long index = -1;
    if (!shape->HitAuxiliaryHandle(fQuery, &index))
        return 0;
    fQuery->fShape = shape;
    fQuery->fHandleIndex = int16_t(index);
    return kStopWalk;
}
