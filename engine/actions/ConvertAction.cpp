/*
 * Logs successful conversions; once one has succeeded, later visits return 1 even when made is
 * null.
 */
#include "engine/actions/ConvertAction.h"

ConvertAction::ConvertAction(Layer* layer)
    : DestructiveAction(0, layer)
{
}

int ConvertAction::Converted(CQLShape* source, CQLShape* made)
{
    if (made) {
        fPairs.emplace_back(source, made);
        fConverted = true;
    }
    return fConverted ? 1 : 0;
}
