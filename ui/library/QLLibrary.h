#pragma once

#include "platform/services/FileSystemWatcher.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class BrookLibrary;
class UserDefaults;

// The library manager: every library of the user's and the computer's library folders and
// of the custom paths, in display order; it watches those places and rescans on each change.
class QLLibrary : public FileSystemWatcherDelegate {
public:
    using LibraryPtr = std::shared_ptr<BrookLibrary>;

    struct Setup {
        QString userPath;
        QString computerPath;
        // Makes the watcher on first use; the system watcher when not given.
        std::function<std::unique_ptr<FileSystemWatcher>()> makeWatcher;
        // The standard user defaults when not given.
        UserDefaults* defaults = nullptr;
        // The libraries that come with the program: read-only, counted with the computer's.
        QString bundledPath = QString();
        // Whether that folder is the main bundle's, looked up at each scan.
        bool bundledPathFollowsMainBundle = false;
    };

    // The one instance, over the standard folders.
    static QLLibrary& shared();
    // The standard folders: "Harbrook" in the user's and the computer's data folders.
    static QString standardUserPath();
    static QString standardComputerPath();
    // "Libraries" among the program's resources.
    static QString standardBundledPath();

    explicit QLLibrary(Setup setup);
    ~QLLibrary() override;
    QLLibrary(const QLLibrary&) = delete;
    QLLibrary& operator=(const QLLibrary&) = delete;

    static QStringList pasteboardTypes();
    static QString brookLibraryItemDataKey() { return QStringLiteral("BrookLibraryItemData"); }
    static QString brookLibraryItemNameKey() { return QStringLiteral("BrookLibraryItemName"); }
    static QString brookLibraryItemThumbnailKey()
    {
        return QStringLiteral("BrookLibraryItemThumbnail");
    }
    static QSet<QString> libraryPackageExtensions() { return {QStringLiteral("brooklibrary")}; }
    // The kind of the shapes, the name of an item that comes without one.
    static QString brookLibraryItemKindKey() { return QStringLiteral("BrookLibraryItemKind"); }
    static QString customLibraryPathsKey() { return QStringLiteral("QLCustomLibraryPaths"); }

    static QString numberOfCustomLibrariesDidChangeNotification()
    {
        return QStringLiteral("QLNumberOfCustomLibrariesDidChange");
    }
    static QString staticStorageDidChangeNotification()
    {
        return QStringLiteral("QLStaticStorageDidChange");
    }
    static QString brookLibraryFileDidChangeNotification()
    {
        return QStringLiteral("QLBrookLibraryFileDidChange");
    }

    const std::vector<LibraryPtr>& items() const { return fItems; }
    const std::vector<LibraryPtr>& sortedBrookLibraries() const { return fSortedBrookLibraries; }
    const QString& userPath() const { return fUserPath; }
    const QString& computerPath() const { return fComputerPath; }
    QString bundledPath() const;
    // Whether a path lies in the program's own libraries folder.
    bool isBundledPath(const QString& path) const;
    const QStringList& existingDrops();
    const std::optional<std::pair<QString, QString>>& changeCustomPathMapping() const
    {
        return fChangeCustomPathMapping;
    }
    // Null until something was watched.
    FileSystemWatcher* watcher() const { return fWatcher.get(); }

    bool isCustomLibraryURL(const QUrl& url) const;
    std::vector<LibraryPtr> addCustomLibraries(const std::vector<QUrl>& urls);
    void removeCustomLibrary(const LibraryPtr& library, bool notify);
    bool renameLibrary(const LibraryPtr& library, const QString& toPath);
    static bool isLibraryPackage(const QString& atPath);

    // The watcher's call, from any thread: the event is handled on the main thread.
    void fileSystemDidChange(
        FileSystemWatcher* watcher, FileSystemEventKind kind, const QVariantMap& userInfo) override;
    // Handles one event on the main thread: decides the notification, then rescans.
    void handleFileSystemChange(FileSystemEventKind kind, const QVariantMap& userInfo);

    void reloadLibraries();
    void unloadLibraries();
    void loadLibraries(const QString& atPath);
    void scanFolder(const QString& atPath);
    bool libraryPrecedes(const BrookLibrary& a, const BrookLibrary& b) const;
    static LibraryPtr library(const QString& withPath, const std::vector<LibraryPtr>& in);

private:
    struct PendingNotification {
        QString name;
        LibraryPtr library; // the object, when it is a library
    };
    void applyFileSystemChange(const std::optional<PendingNotification>& notification);
    void watch(const QString& path);
    UserDefaults& defaults() const;
    void writeExistingDrops();
    void sortLibraries();
    void appendLibrary(const QString& path);

    Setup fSetup;
    std::vector<LibraryPtr> fItems;
    std::vector<LibraryPtr> fSortedBrookLibraries;
    std::unique_ptr<FileSystemWatcher> fWatcher;
    QString fUserPath;
    QString fComputerPath;
    std::optional<QStringList> fExistingDrops;
    std::optional<std::pair<QString, QString>> fChangeCustomPathMapping;
    QSet<QString> fWatched;
    // (device, inode) of each folder entered by the current scan.
    std::set<std::pair<quint64, quint64>> fEnteredFolders;
    // The folder being scanned, as one path whatever links lead to it: links out of it are
    // not followed.
    QString fScanRoot;
    void setScanRoot(const QString& path);
    bool staysInScanRoot(const QString& path) const;
    // Receives the events handed to the main thread; pending ones die with the manager.
    std::unique_ptr<QObject> fMainContext;
};
