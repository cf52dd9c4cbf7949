#pragma once

#include "engine/undo/FollowerLayouts.h"

class BaseUndoInfo;

// What the undo manager keeps for one edit: it owns the edit's record and deletes it when
// the undo manager lets the action go.
class QLCUndoAction {
public:
    explicit QLCUndoAction(BaseUndoInfo* undoInfo);
    ~QLCUndoAction();

    QLCUndoAction(const QLCUndoAction&) = delete;
    QLCUndoAction& operator=(const QLCUndoAction&) = delete;

    // Runs the record's UndoRedo, then gives the dimensions that follow its shapes the layouts
    // they had in the state it went back or forth to.
    void undoRedo();
    // Performs the record for the first time, taking those layouts before and after.
    void perform();
    BaseUndoInfo* undoInfo() const { return fUndoInfo; }
    // Replaces the record the action owns; the previous one is handed back to the caller.
    void setUndoInfo(BaseUndoInfo* undoInfo) { fUndoInfo = undoInfo; }

private:
    BaseUndoInfo* fUndoInfo = nullptr;
    FollowerLayouts fFollowers;
    bool fDone = false;
};
