/*
 * Runs the group and ungroup commands first and builds their records from the results, so a
 * command that changed nothing leaves no undo step.
 */
#include "engine/undo/GroupUndoCommands.h"

#include "engine/actions/GroupCommands.h"
#include "engine/undo/GroupUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "engine/undo/UngroupUndoInfo.h"

CQLShape* GroupSelectionWithUndo(Layer* layer, bool redraw, int* cannot)
{
    CQLShape* group = GroupSelectedShapes(layer, redraw, cannot);
    if (group)
        PerformUndoInfoOnLayer(layer, new GroupUndoInfo(layer, group));
    return group;
}

void UngroupSelectionWithUndo(Layer* layer)
{
    // The ungrouping fills both of these, and the record is built from them.
    ShapeArray removed;
    ShapePositionMap positions;
    UngroupSelectedShapes(layer, &removed, &positions);
    if (removed.GetCount() != 0)
        PerformUndoInfoOnLayer(layer, new UngroupUndoInfo(layer, removed, positions));
}
