/*
 * Keeps an edit reversible without end by registering its action again each time it runs.
 */
#include "engine/undo/QLCUndoActionTarget.h"

#include "engine/undo/QLCUndoAction.h"

QLCUndoActionTarget::QLCUndoActionTarget(std::shared_ptr<UndoManager> undoManager)
    : fUndoManager(std::move(undoManager))
{
}

UndoManager::RegistrationId QLCUndoActionTarget::registerAction(
    const std::shared_ptr<QLCUndoAction>& action)
{
    if (!fUndoManager)
        return 0;
    // Held weakly because the target owns a share of the manager; a strong pointer in the
    // manager's callback would close an ownership cycle.
    std::weak_ptr<QLCUndoActionTarget> target = weak_from_this();
    return fUndoManager->registerUndoWithTarget(this, [target, action]() {
        if (auto t = target.lock())
            t->performUndoRedoWithAction(action);
    });
}

void QLCUndoActionTarget::performUndoRedoWithAction(const std::shared_ptr<QLCUndoAction>& action)
{
    registerAction(action);
    action->undoRedo();
}
