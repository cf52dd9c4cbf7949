/*
 * Puts a word in fLog and then forwards to the base class, so the real stacks, names and observers
 * work as usual. Logging comes first to keep the list in call order: an undo whose handler
 * registers its way back gives "undo", "register". Groups that the base closes through its own
 * private helper, such as an event group closed by undo, leave no "end".
 */
#include "platform/foundation/RecordingUndoManager.h"

UndoManager::RegistrationId RecordingUndoManager::registerUndoWithTarget(
    const void* target, Handler handler)
{
    // Logged even for an empty handler, which the base refuses with 0.
    fLog << QStringLiteral("register");
    return UndoManager::registerUndoWithTarget(target, std::move(handler));
}

bool RecordingUndoManager::removeRegistration(RegistrationId id)
{
    fLog << QStringLiteral("remove");
    return UndoManager::removeRegistration(id);
}

void RecordingUndoManager::removeAllActions()
{
    fLog << QStringLiteral("removeAll");
    UndoManager::removeAllActions();
}

void RecordingUndoManager::removeAllActionsWithTarget(const void* target)
{
    fLog << QStringLiteral("removeAllWithTarget");
    UndoManager::removeAllActionsWithTarget(target);
}

void RecordingUndoManager::beginUndoGrouping()
{
    fLog << QStringLiteral("begin");
    UndoManager::beginUndoGrouping();
}

void RecordingUndoManager::endUndoGrouping()
{
    fLog << QStringLiteral("end");
    UndoManager::endUndoGrouping();
}

void RecordingUndoManager::undo()
{
    fLog << QStringLiteral("undo");
    UndoManager::undo();
}

void RecordingUndoManager::redo()
{
    fLog << QStringLiteral("redo");
    UndoManager::redo();
}

void RecordingUndoManager::setActionName(const QString& name)
{
    fLog << QStringLiteral("name ") + name;
    UndoManager::setActionName(name);
}
