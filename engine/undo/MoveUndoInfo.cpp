/*
 * Runs one stored drag action over the record's shapes, reversing its offset for each undo or
 * redo.
 */
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/UndoSupport.h"

#include "engine/shapes/TidyUpTask.h"

MoveUndoInfo::MoveUndoInfo(Layer* layer, const ShapeArray& shapes, const CoordPoint& offset,
    bool shiftDown, bool labelDrag)
    : UndoInfo(layer)
    , fAction(layer, offset)
{
    fAction.fShiftDown = shiftDown ? 1 : 0;
    fAction.fLabelDrag = labelDrag ? 1 : 0;
    fShapes = shapes;
}

void MoveUndoInfo::Do()
{
    fAction.ApplyToArray(&fShapes);
    RunTidyUpTasks();
}

void MoveUndoInfo::UndoRedo()
{
    ReselectShapes(fLayer, &fShapes);
    // Negated before Do: an offset of (5, 3) goes back as (-5, -3), then forward as (5, 3).
    fAction.NegateOffsets();
    Do();
    RunTidyUpTasks();
}
