#pragma once

#include "platform/foundation/UndoManager.h"

#include <QString>
#include <QStringList>

// An undo manager for tests: it behaves as the real one and logs each call made to it
// ("register", "remove", "removeAll", "removeAllWithTarget", "begin", "end", "undo", "redo",
// "name <text>").
class RecordingUndoManager : public UndoManager {
public:
    RegistrationId registerUndoWithTarget(const void* target, Handler handler) override;
    bool removeRegistration(RegistrationId id) override;
    void removeAllActions() override;
    void removeAllActionsWithTarget(const void* target) override;
    void beginUndoGrouping() override;
    void endUndoGrouping() override;
    void undo() override;
    void redo() override;
    void setActionName(const QString& name) override;

    QStringList fLog;
};
