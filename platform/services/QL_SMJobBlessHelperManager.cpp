#include "platform/services/QL_SMJobBlessHelperManager.h"

#include "platform/services/PrivilegedRunner.h"

#ifndef QUILLON_HELPER_PATH
#define QUILLON_HELPER_PATH "/usr/libexec/quillon/accesswarden"
#endif

QString QL_SMJobBlessHelperManager::helperPath()
{
    return QStringLiteral(QUILLON_HELPER_PATH);
}

void QL_SMJobBlessHelperManager::runFixFilePermissionHelperForPath(const QString& path)
{
    if (path.isEmpty())
        return;
    PrivilegedRunner::Shared().StartDetached(helperPath(), {path});
}
