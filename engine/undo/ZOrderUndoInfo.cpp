/*
 * Runs a z-order command that logs its moves, and undoes them by replaying the log from its end,
 * since each neighbour was noted amid the moves made before it.
 */
#include "engine/undo/ZOrderUndoInfo.h"

#include "engine/shapes/CQLShape.h"

ZOrderUndoInfo::ZOrderUndoInfo(Layer* layer, Command command, const char* title)
    : UndoInfo(layer)
    , fCommand(command)
    , fTitle(title)
{
}

void ZOrderUndoInfo::Do()
{
    fLog.SetCount(0);
    fCommand(fLayer, &fLog);
}

void ZOrderUndoInfo::UndoRedo()
{
    if (!fLayer)
        return;
    fLayer->DeselectAll();
    if (fDone) {
        ShapeArray moved;
        for (uint64_t k = fLog.GetCount(); k-- > 0;) {
            const ZOrderEntry& e = fLog[k];
            fLayer->MoveShape(e.fShape, e.fNeighbour, e.fMode);
            // Shapes inside a group are moved back but not selected on their own.
            if (!e.fShape->GetOwner())
                moved.Append(e.fShape);
        }
        fLayer->SelectShapes(&moved, true);
    } else {
        // The command is given only the layer, so the original selection must be restored first.
        // The log from Do stays valid, hence the null.
        fLayer->SelectShapes(&fShapes, true);
        fCommand(fLayer, nullptr);
    }
    UndoInfo::UndoRedo();
}
