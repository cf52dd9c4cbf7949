#pragma once

#include "engine/undo/UndoInfo.h"

#include <cstdint>

// Locks or unlocks the selection (with the labels and partners that go with it); undo and redo
// change only the shapes whose state the record changed.
class LockUnlockUndoInfo : public UndoInfo {
public:
    LockUnlockUndoInfo(Layer* layer, bool lock);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return fLock ? "Lock" : "Unlock"; }

    uint8_t fLock;

private:
    void Change(bool lock);
};
