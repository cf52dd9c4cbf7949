#include "platform/services/QL_SMJobBlessHelperManager.h"

#include "platform/services/PrivilegedRunner.h"

#include <QCoreApplication>
#include <QDir>

#ifndef QUILLON_HELPER_FROM_PROGRAM
#define QUILLON_HELPER_FROM_PROGRAM "../libexec/quillon/accesswarden"
#endif

QString QL_SMJobBlessHelperManager::helperPath()
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral(QUILLON_HELPER_FROM_PROGRAM)));
}

void QL_SMJobBlessHelperManager::runFixFilePermissionHelperForPath(const QString& path)
{
    if (path.isEmpty())
        return;
    PrivilegedRunner::Shared().StartDetached(helperPath(), {path});
}
