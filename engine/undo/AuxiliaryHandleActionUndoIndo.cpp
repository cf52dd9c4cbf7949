/*
 * Performs a handle edit and keeps the block the shape returns, which UndoRedo passes back to
 * reverse it. The record owns that block but not the shape.
 */
#include "engine/undo/AuxiliaryHandleActionUndoIndo.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/TidyUpTask.h"

#include <cstdlib>

AuxiliaryHandleActionUndoIndo::AuxiliaryHandleActionUndoIndo(CQLShape* shape, int16_t handle)
    : UndoInfo(nullptr)
    , fShape(shape)
    , fHandle(handle)
{
}

AuxiliaryHandleActionUndoIndo::~AuxiliaryHandleActionUndoIndo()
{
    std::free(fSaved);
}

void AuxiliaryHandleActionUndoIndo::Do()
{
    if (!fShape)
        return;
    // Releases the block of an earlier run; on the first run it is null, which free accepts.
    std::free(fSaved);
    fSaved = fShape->ApplyAuxiliaryHandleChange(fHandle, nullptr);
    fShape->Invalidate();
    RunTidyUpTasks();
}

void AuxiliaryHandleActionUndoIndo::UndoRedo()
{
    if (!fShape)
        return;
    // Invalidating on both sides of the change covers the area the shape leaves and the one it
    // takes.
    fShape->Invalidate();
    void* block = fShape->ApplyAuxiliaryHandleChange(fHandle, fSaved);
    fShape->Invalidate();
    if (fSaved) {
        std::free(fSaved);
        fSaved = block;
    } else {
        std::free(block);
    }
    RunTidyUpTasks();
}
