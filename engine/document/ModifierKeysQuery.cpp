/*
 * Holds one process-wide query function; while it is null, the flags read zero.
 */
#include "engine/document/ModifierKeysQuery.h"

namespace {

ModifierFlagsQuery gQuery = nullptr;

} // namespace

void SetModifierFlagsQuery(ModifierFlagsQuery query)
{
    gQuery = query;
}

uint64_t GetCurrentModifierFlags()
{
    return gQuery ? gQuery() : 0;
}
