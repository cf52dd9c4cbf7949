#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

// A group the group command has made: undo dissolves it (the record keeps it), redo makes it
// again from the same members.
class GroupUndoInfo : public UndoInfo {
public:
    GroupUndoInfo(Layer* layer, CQLShape* group);
    ~GroupUndoInfo() override;

    GroupUndoInfo(const GroupUndoInfo&) = delete;
    GroupUndoInfo& operator=(const GroupUndoInfo&) = delete;

    void UndoRedo() override;
    const char* GetTitle() override { return "Group"; }

    // Frees the members and takes the group out of the layer; the members are appended to
    // members (when given) or selected.
    static void Dissolve(
        Layer* layer, CQLShape* group, ShapePositionMap* positions, ShapeArray* members);
    // Gives the members back to the group and puts it where it stood, selected.
    static void Regroup(Layer* layer, CQLShape* group, ShapePositionMap* positions);
    // Deletes a group that is out of the drawing, leaving its members (they live in the layer).
    static void DeleteGroupOnly(CQLShape* group);

    CQLShape* fGroup;
    ShapePositionMap fPositions;
};
