/*
 * Rebuilds or dissolves a set of groups through GroupUndoInfo, using one position map for both
 * directions. Do is not overridden, so the groups must already be dissolved when the record is
 * made.
 */
#include "engine/undo/UngroupUndoInfo.h"

#include "engine/shapes/CQLShape.h"
#include "engine/undo/GroupUndoInfo.h"

UngroupUndoInfo::UngroupUndoInfo(
    Layer* layer, const ShapeArray& groups, const ShapePositionMap& positions)
    : UndoInfo(layer)
    , fPositions(positions)
{
    fShapes = groups;
}

UngroupUndoInfo::~UngroupUndoInfo()
{
    // After an undo the groups are back in the layer and must outlive the record.
    if (!fDone)
        return;
    for (CQLShape* group : fShapes)
        GroupUndoInfo::DeleteGroupOnly(group);
}

void UngroupUndoInfo::UndoRedo()
{
    if (!fLayer)
        return;
    fLayer->DeselectAll();
    ShapeArray members;
    for (CQLShape* group : fShapes) {
        if (!group->IsContainer())
            continue;
        if (fDone)
            GroupUndoInfo::Regroup(fLayer, group, &fPositions);
        else
            GroupUndoInfo::Dissolve(fLayer, group, &fPositions, &members);
    }
    if (!fDone)
        fLayer->SelectShapes(&members, true);
    // The flip comes last because the tests above read fDone as the state being left.
    UndoInfo::UndoRedo();
}
