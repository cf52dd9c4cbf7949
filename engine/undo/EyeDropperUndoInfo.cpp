/*
 * Narrows the attribute change to the one shape in fTarget, or to no shape while it is null.
 */
#include "engine/undo/EyeDropperUndoInfo.h"

EyeDropperUndoInfo::EyeDropperUndoInfo(Layer* layer)
    : ApplyAttributesUndoInfo(layer)
{
}

std::vector<CQLShape*> EyeDropperUndoInfo::Targets()
{
    if (!fTarget)
        return {};
    return {fTarget};
}
