#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/undo/UndoInfo.h"

// An edit through one of a shape's auxiliary handles; the shape hands back a block that
// restores the state it replaced, and undo and redo exchange the blocks.
class AuxiliaryHandleActionUndoIndo : public UndoInfo {
public:
    AuxiliaryHandleActionUndoIndo(CQLShape* shape, int16_t handle);
    ~AuxiliaryHandleActionUndoIndo() override;

    AuxiliaryHandleActionUndoIndo(const AuxiliaryHandleActionUndoIndo&) = delete;
    AuxiliaryHandleActionUndoIndo& operator=(const AuxiliaryHandleActionUndoIndo&) = delete;

    void Do() override;
    void UndoRedo() override;

    CQLShape* fShape;
    int16_t fHandle;
    void* fSaved = nullptr; // released with free
};
