/*
 * Hands edit records to the platform's undo manager and performs them. A record is registered
 * before it is performed, so a failing edit has to be unregistered again.
 */
#include "engine/undo/CUndoManager.h"

#include "engine/document/CDocument.h"
#include "engine/undo/BaseUndoInfo.h"
#include "engine/undo/QLCUndoAction.h"
#include "engine/undo/QLCUndoActionTarget.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"

CUndoManager::CUndoManager(std::shared_ptr<UndoManager> undoManager)
    : fUndoManager(std::move(undoManager))
    , fTarget(std::make_shared<QLCUndoActionTarget>(fUndoManager))
{
}

CUndoManager::~CUndoManager()
{
    // Actions are found by the target's address, so they must go before the target is released.
    if (fUndoManager)
        fUndoManager->removeAllActionsWithTarget(fTarget.get());
    fTarget.reset();
    fUndoManager.reset();
}

void CUndoManager::PerformUndoInfo(BaseUndoInfo* record)
{
    if (!record)
        return;
    // This local pointer keeps the record alive until the function ends, even if its registration
    // is dropped.
    auto action = std::make_shared<QLCUndoAction>(record);
    const UndoManager::RegistrationId id = fTarget->registerAction(action);
    if (const char* title = record->GetTitle(); title && fUndoManager) {
        fUndoManager->setActionName(
            Bundle::mainBundle().localizedString(QString::fromUtf8(title), QString(), QString()));
    }
    try {
        action->perform();
    } catch (...) {
        if (fUndoManager)
            fUndoManager->removeRegistration(id);
        throw;
    }
}

void CUndoManager::Undo()
{
    if (fUndoManager)
        fUndoManager->undo();
}

CUndoManager* DocumentUndoManager(const CDocument* document)
{
    // Gives null too when the document's undo object is of another class.
    return document ? dynamic_cast<CUndoManager*>(document->GetUndoManager()) : nullptr;
}
