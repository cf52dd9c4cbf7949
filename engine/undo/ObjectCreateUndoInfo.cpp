/*
 * Adds a new shape on Do, or merely records shapes that are already in the layer, and afterwards
 * takes them out and puts them back by their stored positions.
 */
#include "engine/undo/ObjectCreateUndoInfo.h"

ObjectCreateUndoInfo::ObjectCreateUndoInfo(Layer* layer, CQLShape* shape, int32_t addFlags)
    : BaseCreationDeletionUndoInfo(layer)
    , fHasShape(shape != nullptr)
    , fAddFlags(addFlags)
{
    if (shape) {
        fShapes.SetCount(0);
        fShapes.Append(shape);
    }
}

ObjectCreateUndoInfo::~ObjectCreateUndoInfo()
{
    if (!fDone)
        DeleteOutShapes(&fShapes);
}

void ObjectCreateUndoInfo::Do()
{
    // Without a shape from the constructor there is nothing to add here.
    if (fHasShape && fLayer)
        fLayer->AddShape(fShapes[0], nullptr, fAddFlags, true);
}

void ObjectCreateUndoInfo::UndoRedo()
{
    // The base call comes last, so this test still sees fDone as the previous step left it.
    if (fDone)
        TakeOut(&fShapes, &fPositions);
    else
        PutBack(&fShapes, &fPositions);
    UndoInfo::UndoRedo();
}

const char* ObjectCreateUndoInfo::GetTitle()
{
    switch (fKind) {
    case kCreate:
        return "Create";
    case kPaste:
        return "Paste";
    case kDuplicate:
        return "Duplicate";
    case kImportImage:
        return "Import Image";
    default:
        return nullptr;
    }
}
