/*
 * Hands each visited member over to fGroup by setting its owner, returning 0.
 */
#include "engine/actions/GroupAction.h"

#include "engine/shapes/CQLShape.h"

GroupAction::GroupAction(Layer* layer, CQLShape* group)
    : DestructiveAction(kCommand, layer)
    , fGroup(group)
{
}

int GroupAction::ApplyToShape(CQLShape* member)
{
    member->SetOwner(fGroup);
    return 0;
}
