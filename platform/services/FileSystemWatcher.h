#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>

class FileSystemWatcher;

// What happened to a watched object.
enum class FileSystemEventKind { Delete, Write, Extend, Attrib, Link, Rename, Revoke };

class FileSystemWatcherDelegate {
public:
    virtual ~FileSystemWatcherDelegate();
    // userInfo holds "path": the watched path. May arrive on the watcher's own thread.
    virtual void fileSystemDidChange(
        FileSystemWatcher* watcher, FileSystemEventKind kind, const QVariantMap& userInfo)
        = 0;
};

// Watches files and folders for changes and tells its delegate.
class FileSystemWatcher {
public:
    virtual ~FileSystemWatcher();

    void setDelegate(FileSystemWatcherDelegate* delegate) { fDelegate = delegate; }
    FileSystemWatcherDelegate* delegate() const { return fDelegate; }

    // Watching a path already watched changes nothing.
    virtual void watch(const QString& path) = 0;
    // A path that is not watched is ignored.
    virtual void unwatch(const QString& path) = 0;
    virtual QSet<QString> watchedPaths() const = 0;

    // The watcher over the system's change notification.
    static std::unique_ptr<FileSystemWatcher> makeSystemWatcher();

protected:
    void report(FileSystemEventKind kind, const QString& path);

private:
    FileSystemWatcherDelegate* fDelegate = nullptr;
};

// A watcher for tests: it records what is watched, and events are sent by hand.
class FakeFileSystemWatcher : public FileSystemWatcher {
public:
    void watch(const QString& path) override;
    void unwatch(const QString& path) override { fPaths.remove(path); }
    QSet<QString> watchedPaths() const override { return fPaths; }
    // How often watch() started watching a path (a repeat does not count).
    int watchCount() const { return fWatchCount; }

    // Calls the delegate as the system watcher would.
    void send(FileSystemEventKind kind, const QString& path) { report(kind, path); }
    void sendUserInfo(FileSystemEventKind kind, const QVariantMap& userInfo);

private:
    QSet<QString> fPaths;
    int fWatchCount = 0;
};
