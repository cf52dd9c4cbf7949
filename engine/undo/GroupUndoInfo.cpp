/*
 * Undoes and redoes a grouping by taking the same group object out of the layer and putting it
 * back. fDone decides which way UndoRedo goes and whether the destructor has a group to delete,
 * and fPositions carries the group's place from Dissolve to Regroup.
 */
#include "engine/undo/GroupUndoInfo.h"

#include "engine/actions/DeleteAction.h"
#include "engine/actions/GroupAction.h"
#include "engine/actions/UnGroupAction.h"
#include "engine/shapes/CQLShape.h"

GroupUndoInfo::GroupUndoInfo(Layer* layer, CQLShape* group)
    : UndoInfo(layer)
    , fGroup(group)
{
}

GroupUndoInfo::~GroupUndoInfo()
{
    // Once undone, the group is out of the layer and belongs to this record; while the edit is in
    // effect it is part of the drawing and must stay.
    if (!fDone)
        DeleteGroupOnly(fGroup);
}

void GroupUndoInfo::DeleteGroupOnly(CQLShape* group)
{
    if (!group)
        return;
    // Emptied first, so that deleting the group does not take the members along.
    group->SetShapeCount(0);
    DeleteAction(nullptr).ApplyToShape(group);
}

void GroupUndoInfo::Dissolve(
    Layer* layer, CQLShape* group, ShapePositionMap* positions, ShapeArray* members)
{
    if (!layer || !group)
        return;
    if (group->fShapeType == 53 && group->GetFillModel().fFillType != 0)
        group->Invalidate();
    UnGroupAction(layer).ApplyToGroupMembers(group, true);
    ShapeArray freed;
    ShapeArray* out = members ? members : &freed;
    // The group still lists its members after they are freed, and Regroup relies on that list to
    // claim them again.
    const long n = group->GetShapeCount();
    for (long i = 0; i < n; ++i)
        if (CQLShape* m = group->GetShape(i))
            out->Append(m);
    if (!members)
        layer->SelectShapes(&freed, true);
    layer->RemoveShape(group, positions, false);
}

void GroupUndoInfo::Regroup(Layer* layer, CQLShape* group, ShapePositionMap* positions)
{
    if (!layer || !group)
        return;
    // The members are claimed before the group goes back into the layer, and the extents are
    // worked out before the redraw that needs them.
    GroupAction(layer, group).ApplyToGroupMembers(group, true);
    layer->InsertShape(group, positions, false);
    layer->SelectShape(group, true);
    group->RecalcExtents();
    group->Invalidate();
    group->SetDatumKind(0);
}

void GroupUndoInfo::UndoRedo()
{
    if (!fLayer)
        return;
    fLayer->DeselectAll();
    if (fDone)
        Dissolve(fLayer, fGroup, &fPositions, nullptr);
    else
        Regroup(fLayer, fGroup, &fPositions);
    UndoInfo::UndoRedo();
}
