#include "platform/services/FileSystemWatcher.h"

#include "platform/services/QtFileSystemWatcher.h"

FileSystemWatcherDelegate::~FileSystemWatcherDelegate() = default;
FileSystemWatcher::~FileSystemWatcher() = default;

std::unique_ptr<FileSystemWatcher> FileSystemWatcher::makeSystemWatcher()
{
    return std::make_unique<QtFileSystemWatcher>();
}

void FileSystemWatcher::report(FileSystemEventKind kind, const QString& path)
{
    if (fDelegate)
        fDelegate->fileSystemDidChange(this, kind, {{QStringLiteral("path"), path}});
}

void FakeFileSystemWatcher::watch(const QString& path)
{
    if (!fPaths.contains(path)) {
        fPaths.insert(path);
        ++fWatchCount;
    }
}

void FakeFileSystemWatcher::sendUserInfo(FileSystemEventKind kind, const QVariantMap& userInfo)
{
    if (delegate())
        delegate()->fileSystemDidChange(this, kind, userInfo);
}
