/*
 * Lets every non-null shape through, without asking about its lock state.
 */
#include "engine/actions/DeleteCommonAction.h"

DeleteCommonAction::DeleteCommonAction(int16_t cmd, Layer* layer)
    : DestructiveAction(cmd, layer)
{
}

bool DeleteCommonAction::CanApplyTo(CQLShape* shape)
{
    return shape != nullptr;
}
