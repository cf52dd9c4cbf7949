#pragma once

#include "platform/services/PrivilegedRunner.h"

#include <QList>

// Records what it is asked to start and answers as told.
class ScriptedPrivilegedRunner : public PrivilegedRunner {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    bool StartDetached(const QString& program, const QStringList& arguments) override;

    const QList<Start>& starts() const { return fStarts; }
    void setSucceeds(bool succeed) { fSucceed = succeed; }

private:
    QList<Start> fStarts;
    bool fSucceed = true;
};
