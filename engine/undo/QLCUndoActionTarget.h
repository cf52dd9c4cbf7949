#pragma once

#include "platform/foundation/UndoManager.h"

#include <memory>

class QLCUndoAction;

// The target of every undo registration of one document: undo and redo reach the edits'
// actions through it.
class QLCUndoActionTarget : public std::enable_shared_from_this<QLCUndoActionTarget> {
public:
    explicit QLCUndoActionTarget(std::shared_ptr<UndoManager> undoManager);

    QLCUndoActionTarget(const QLCUndoActionTarget&) = delete;
    QLCUndoActionTarget& operator=(const QLCUndoActionTarget&) = delete;

    // Records a later performUndoRedoWithAction of the action with the undo manager. The
    // registration holds the action, not the target: once the target is gone it does nothing.
    UndoManager::RegistrationId registerAction(const std::shared_ptr<QLCUndoAction>& action);
    // Run by the undo manager on undo and on redo: registers the opposite direction first,
    // then runs the action.
    void performUndoRedoWithAction(const std::shared_ptr<QLCUndoAction>& action);

    UndoManager* undoManager() const { return fUndoManager.get(); }

private:
    std::shared_ptr<UndoManager> fUndoManager;
};
