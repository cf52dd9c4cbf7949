/*
 * Clears the member flag and the owner of the shape it is applied to.
 */
#include "engine/actions/UnGroupAction.h"

#include "engine/shapes/CQLShape.h"

UnGroupAction::UnGroupAction(Layer* layer)
    : DestructiveAction(kCommand, layer)
{
}

int UnGroupAction::ApplyToShape(CQLShape* member)
{
    member->ClearFlags(CQLShape::kMemberFlag);
    member->SetOwner(nullptr);
    return 0;
}
