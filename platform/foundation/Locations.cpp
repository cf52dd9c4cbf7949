/*
 * Works out the data and temporary folders as cleaned paths, an environment variable taking
 * precedence over the built-in place for the two data folders.
 */
#include "platform/foundation/Locations.h"

#include "platform/foundation/UUIDs.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

namespace Locations {

namespace {

// The maker's folder, then the program's folder.
QString programFolderIn(const QString& dataFolder)
{
    return QDir::cleanPath(dataFolder + QStringLiteral("/Harbrook/Quillon"));
}

// A variable set to nothing counts as not set, so the caller goes on to its default.
QString overridden(const char* variable)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString() : QDir::cleanPath(value);
}

} // namespace

QString userDataFolder()
{
    const QString set = overridden("QUILLON_USER_DATA");
    if (!set.isEmpty())
        return set;
    return programFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString computerDataFolder()
{
    const QString set = overridden("QUILLON_COMPUTER_DATA");
    if (!set.isEmpty())
        return set;
    return programFolderIn(QStringLiteral("/usr/local/share"));
}

QString temporaryFolder()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString createTemporaryFolder()
{
    const QString path = temporaryFolder() + u'/' + newUUIDString();
    // mkpath also succeeds for a folder that already exists, so newness rests on the UUID.
    // Removing the folder is left to the caller.
    if (!QDir().mkpath(path))
        return {};
    return path;
}

} // namespace Locations
