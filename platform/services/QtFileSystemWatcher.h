#pragma once

#include "platform/services/FileSystemWatcher.h"

#include <QFileSystemWatcher>

// The system watcher over QFileSystemWatcher (inotify on Linux). Events arrive on the thread
// that made it; a watched path that is gone is reported as deleted, one still there as written.
class QtFileSystemWatcher : public FileSystemWatcher {
public:
    QtFileSystemWatcher();
    ~QtFileSystemWatcher() override;

    void watch(const QString& path) override;
    void unwatch(const QString& path) override;
    QSet<QString> watchedPaths() const override { return fPaths; }

private:
    void changed(const QString& path);

    QFileSystemWatcher fWatcher;
    QSet<QString> fPaths;
};
