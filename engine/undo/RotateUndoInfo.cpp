/*
 * Rotates the record's shapes through one stored action, then runs the tidy-up tasks. Undo and
 * redo either rotate by 360 less the last angle or, in to-zero mode, work from the angle logged
 * for each shape.
 */
#include "engine/undo/RotateUndoInfo.h"

#include "engine/shapes/TidyUpTask.h"

RotateUndoInfo::RotateUndoInfo(
    int16_t command, Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle)
    : UndoInfo(layer)
    , fAction(command, layer, rotAbout, reference, angle)
{
}

void RotateUndoInfo::Do()
{
    fAction.fNextCentre = 0;
    fAction.ApplyToArray(&fShapes);
    RunTidyUpTasks();
}

void RotateUndoInfo::UndoRedo()
{
    if (fMode == kToZeroMode) {
        // Undo gives every shape its own angle back; redo turns it to zero again.
        for (const RotateLogEntry& entry : fAction.fLog) {
            // A logged 30 is applied as 30 on undo and as 330 on redo, which together make a full
            // turn.
            const float angle = fDone ? entry.fAngle : 360 - entry.fAngle;
            RotateAction turn(RotateAction::kRotate, fLayer, 1, CoordPoint(), angle);
            turn.FilterAndApply(entry.fShape);
        }
        RunTidyUpTasks();
        UndoInfo::UndoRedo();
        return;
    }
    fAction.fCmd = RotateAction::kRotate;
    fAction.fSrcLayer = fLayer;
    // 30 becomes 330 for undo and 30 again for redo.
    fAction.SetAngle(360 - fAction.fAngle);
    fAction.fNextCentre = 0;
    fAction.ApplyToArray(&fShapes);
    RunTidyUpTasks();
}
