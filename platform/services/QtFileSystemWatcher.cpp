#include "platform/services/QtFileSystemWatcher.h"

#include <QFileInfo>

QtFileSystemWatcher::QtFileSystemWatcher()
{
    QObject::connect(&fWatcher, &QFileSystemWatcher::fileChanged, &fWatcher,
        [this](const QString& path) { changed(path); });
    QObject::connect(&fWatcher, &QFileSystemWatcher::directoryChanged, &fWatcher,
        [this](const QString& path) { changed(path); });
}

QtFileSystemWatcher::~QtFileSystemWatcher()
{
    fWatcher.disconnect();
}

void QtFileSystemWatcher::watch(const QString& path)
{
    if (fPaths.contains(path))
        return;
    fPaths.insert(path);
    fWatcher.addPath(path);
}

void QtFileSystemWatcher::unwatch(const QString& path)
{
    if (fPaths.remove(path))
        fWatcher.removePath(path);
}

void QtFileSystemWatcher::changed(const QString& path)
{
    const bool gone = !QFileInfo::exists(path);
    if (gone) {
        // The system stops watching a deleted object; so do we, so it can be watched again.
        fPaths.remove(path);
        fWatcher.removePath(path);
    }
    report(gone ? FileSystemEventKind::Delete : FileSystemEventKind::Write, path);
}
