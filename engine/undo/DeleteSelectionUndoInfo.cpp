#include "engine/undo/DeleteSelectionUndoInfo.h"

DeleteSelectionUndoInfo::DeleteSelectionUndoInfo(Layer* layer)
    : BaseCreationDeletionUndoInfo(layer)
{
}

DeleteSelectionUndoInfo::~DeleteSelectionUndoInfo()
{
    if (fDone)
        DeleteOutShapes(&fShapes);
}

void DeleteSelectionUndoInfo::Do()
{
    TakeOut(&fShapes, &fPositions);
}

void DeleteSelectionUndoInfo::UndoRedo()
{
    if (fDone)
        PutBack(&fShapes, &fPositions);
    else
        TakeOut(&fShapes, nullptr);
    UndoInfo::UndoRedo();
}

const char* DeleteSelectionUndoInfo::GetTitle()
{
    switch (fKind) {
    case kDelete:
        return "Delete";
    case kCut:
        return "Cut";
    default:
        return nullptr;
    }
}
