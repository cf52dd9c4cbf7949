/*
 * Maps shapes from one box onto another through a single MapAction, and turns it round by
 * exchanging the action's boxes and the two parts of its text ratio. The title depends on the
 * boxes given at construction and stays the same through undo and redo.
 */
#include "engine/undo/ExpandContractUndoInfo.h"

#include "engine/shapes/TidyUpTask.h"

#include <utility>

ExpandContractUndoInfo::ExpandContractUndoInfo(
    Layer* layer, const CoordRect& source, const CoordRect& destination, uint8_t mode)
    : UndoInfo(layer)
    , fAction(layer, source, destination, mode)
{
    const float sw = source.Width(), sh = source.Height();
    const float dw = destination.Width(), dh = destination.Height();
    // Both sides must change the same way: 10 by 10 to 20 by 20 expands, while 10 by 10 to 20 by
    // 10 is a resize.
    if (dw > sw && dh > sh)
        fKind = kExpand;
    else if (dw < sw && dh < sh)
        fKind = kContract;
    else
        fKind = kResize;
}

void ExpandContractUndoInfo::Do()
{
    fAction.ApplyToArray(&fShapes);
    RunTidyUpTasks();
}

void ExpandContractUndoInfo::UndoRedo()
{
    // The exchange comes before the mapping, so each call maps in the direction opposite to the
    // last one.
    std::swap(fAction.fSrcRect, fAction.fDstRect);
    std::swap(fAction.fTextRatio.fN, fAction.fTextRatio.fD);
    fAction.ApplyToArray(&fShapes);
    RunTidyUpTasks();
}

const char* ExpandContractUndoInfo::GetTitle()
{
    switch (fKind) {
    case kExpand:
        return "Expand";
    case kContract:
        return "Contract";
    default:
        return "Resize";
    }
}
