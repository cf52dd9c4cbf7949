#include "platform/services/PrivilegedRunner.h"

#include <QProcess>

namespace {
PrivilegedRunner* gShared = nullptr;
} // namespace

PrivilegedRunner& PrivilegedRunner::Shared()
{
    static PkexecPrivilegedRunner pkexec;
    return gShared ? *gShared : pkexec;
}

void PrivilegedRunner::SetShared(PrivilegedRunner* runner)
{
    gShared = runner;
}

bool PkexecPrivilegedRunner::StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(
        QString::fromLatin1(kPkexecPath), QStringList {program} + arguments);
}
