/*
 * Four ways of naming shapes (one shape, an array, a group's members, a whole layer) end in the
 * same FrameSelector call with the action's command and rectangle. Groups and layers are first
 * gathered into a temporary array, so the selector gets all their shapes in one call.
 */
#include "engine/actions/SelectCommonAction.h"

#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

SelectCommonAction::SelectCommonAction(int16_t cmd, Layer* layer, const CoordRect& rect)
    : NonDestructiveAction(cmd, layer, nullptr)
    , fRect(kEmptyBounds)
{
    fRect = rect;
}

int SelectCommonAction::ApplyToShape(CQLShape* shape)
{
    // The parameter's own address serves as an array of one.
    fSelector.Apply(fSrcLayer, fCmd, &shape, 1, fRect);
    return 0;
}

bool SelectCommonAction::ApplyToArray(TDynamicArray<CQLShape*>* shapes)
{
    if (!shapes)
        return false;
    fSelector.Apply(fSrcLayer, fCmd, shapes->begin(), shapes->GetCount(), fRect);
    return true;
}

bool SelectCommonAction::ApplyToGroupMembers(CQLShape* group, bool)
{
    if (!group)
        return true;
    TDynamicArray<CQLShape*> members;
    const long n = group->GetShapeCount();
    for (long i = 0; i < n; ++i) {
        if (CQLShape* m = group->GetShape(i))
            members.Append(m);
    }
    fSelector.Apply(fSrcLayer, fCmd, members.begin(), members.GetCount(), fRect);
    return true;
}

bool SelectCommonAction::ApplyToLayer(bool)
{
    if (!fSrcLayer)
        return true;
    TDynamicArray<CQLShape*> shapes;
    // The list is read to its end before the selector runs, so selecting cannot disturb this loop.
    for (CQLShape* s = fSrcLayer->GetFirstShape(); s; s = s->fNext) {
        if ((uint64_t(s->fFlags) & fObjectFlagMask) == fObjectFlagRequired)
            shapes.Append(s);
    }
    fSelector.Apply(fSrcLayer, fCmd, shapes.begin(), shapes.GetCount(), fRect);
    return true;
}
