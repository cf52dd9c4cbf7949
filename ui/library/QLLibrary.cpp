/*
 * Keeps the list of library packages found under the user's folder, the computer's folder, the
 * bundled folder and the custom paths stored in the user defaults. reloadLibraries scans these
 * places into fItems and makes a sorted copy for display. Watcher events are queued to the main
 * thread, where handleFileSystemChange picks a notification and applyFileSystemChange unloads,
 * rescans and then posts it. A rename made here leaves its two paths in fChangeCustomPathMapping
 * for the next event to finish. A rescan empties and refills both lists, so libraries are looked
 * up by path.
 */
#include "ui/library/QLLibrary.h"

#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locations.h"
#include "platform/foundation/StringCompare.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/LibraryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Cuts the last component off the cleaned path: "/a/b/" becomes "/a/b" and then "/a". A path
// directly under the root, or one without a slash, gives an empty string, which reloadLibraries
// skips.
QString parentOf(const QString& folder)
{
    QString path = QDir::cleanPath(folder);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QString();
}

bool isExistingFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

QString QLLibrary::standardUserPath()
{
    return parentOf(Locations::userDataFolder());
}
QString QLLibrary::standardComputerPath()
{
    return parentOf(Locations::computerDataFolder());
}

QString QLLibrary::standardBundledPath()
{
    // Without a resource folder the result stays empty; appending to it would name "/Libraries" at
    // the root of the disk.
    const QString resources = Bundle::mainBundle().resourcePath();
    return resources.isEmpty() ? QString() : QDir::cleanPath(resources + QStringLiteral("/Libraries"));
}

QString QLLibrary::bundledPath() const
{
    return fSetup.bundledPathFollowsMainBundle ? standardBundledPath() : fSetup.bundledPath;
}

bool QLLibrary::isBundledPath(const QString& path) const
{
    const QString bundled = bundledPath();
    // The slash is part of the prefix, so that with "/p/Libraries" bundled, "/p/Libraries2/x" does
    // not count as inside it.
    return !bundled.isEmpty()
        && (path == bundled || path.startsWith(bundled + QLatin1Char('/')));
}

QLLibrary& QLLibrary::shared()
{
    // Allocated once and not deleted, so the destructor does not run for this instance when the
    // program exits.
    static QLLibrary* instance = new QLLibrary(
        Setup {standardUserPath(), standardComputerPath(), nullptr, nullptr, QString(), true});
    return *instance;
}

QLLibrary::QLLibrary(Setup setup)
    : fSetup(std::move(setup))
    , fUserPath(fSetup.userPath)
    , fComputerPath(fSetup.computerPath)
    , fMainContext(std::make_unique<QObject>())
{
    // The first scan runs inside the constructor and may start the watcher, so the context object
    // that receives its events has to exist by now.
    reloadLibraries();
}

QLLibrary::~QLLibrary()
{
    // Detached first, so that the watcher holds no pointer to a manager that is being destroyed.
    if (fWatcher)
        fWatcher->setDelegate(nullptr);
}

QStringList QLLibrary::pasteboardTypes()
{
    return {PasteboardTypes::legacyLibraryItem(), PasteboardTypes::libraryItem()};
}

UserDefaults& QLLibrary::defaults() const
{
    return fSetup.defaults ? *fSetup.defaults : UserDefaults::standardUserDefaults();
}

// Reads the stored custom paths once and keeps them in fExistingDrops. Paths that no longer exist
// are left out, and the shorter list is written back only when something was dropped. Methods that
// use fExistingDrops directly call this first, since the optional is empty until then.
const QStringList& QLLibrary::existingDrops()
{
    if (!fExistingDrops) {
        const QStringList stored = defaults().stringArrayForKey(customLibraryPathsKey());
        QStringList kept;
        for (const QString& path : stored)
            if (QFileInfo::exists(path))
                kept.append(path);
        fExistingDrops = kept;
        if (kept.size() != stored.size())
            writeExistingDrops();
    }
    return *fExistingDrops;
}

void QLLibrary::writeExistingDrops()
{
    defaults().setObject(*fExistingDrops, customLibraryPathsKey());
}

void QLLibrary::watch(const QString& path)
{
    if (!fWatcher) {
        fWatcher
            = fSetup.makeWatcher ? fSetup.makeWatcher() : FileSystemWatcher::makeSystemWatcher();
        fWatcher->setDelegate(this);
    }
    // A path already in fWatched is not passed on again, so a custom path added twice over still
    // has one watch and one unwatch.
    if (!fWatched.contains(path)) {
        fWatched.insert(path);
        fWatcher->watch(path);
    }
}

bool QLLibrary::isLibraryPackage(const QString& atPath)
{
    return isExistingFolder(atPath)
        && libraryPackageExtensions().contains(LibraryFiles::pathExtension(atPath));
}

void QLLibrary::appendLibrary(const QString& path)
{
    fItems.push_back(BrookLibrary::create(path));
}

void QLLibrary::loadLibraries(const QString& atPath)
{
    if (isLibraryPackage(atPath))
        appendLibrary(atPath);
    else
        scanFolder(atPath);
}

// Link targets are compared in canonical form, so the root has to be canonical too. A path that
// does not exist has no canonical form, and its absolute path is used.
void QLLibrary::setScanRoot(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    fScanRoot = canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// Entries that are not links pass at once. With the root "/a/lib", a link to "/a/lib/x" passes and
// one to "/a/lib2/x" is refused, because the compared prefix ends in a slash. A broken link has no
// canonical path and is refused. The root "/" is tested apart, since adding a slash to it would
// make "//", which no target starts with.
bool QLLibrary::staysInScanRoot(const QString& path) const
{
    if (fScanRoot.isEmpty() || !QFileInfo(path).isSymLink())
        return true;
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    return target == fScanRoot || fScanRoot == QLatin1String("/")
        || target.startsWith(fScanRoot + QLatin1Char('/'));
}

void QLLibrary::scanFolder(const QString& atPath)
{
    // Links are followed only within the folder being scanned; a folder reached a second time
    // (a cycle of links) is not entered.
    struct stat info { };
    if (::stat(QFile::encodeName(atPath).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    // Device and inode identify the folder itself, whatever path or link led to it; insert reports
    // false when the pair is already there.
    if (!fEnteredFolders.insert({quint64(info.st_dev), quint64(info.st_ino)}).second)
        return;
    const QDir folder(atPath);
    if (!folder.isReadable())
        return;
    const QStringList names = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString base = atPath;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    for (const QString& name : names) {
        const QString child = base + QLatin1Char('/') + name;
        if (!staysInScanRoot(child))
            continue;
        // A package ends the descent: it is listed as one library and its content is not scanned.
        // Other folders come back here through loadLibraries.
        if (isLibraryPackage(child))
            appendLibrary(child);
        else if (isExistingFolder(child))
            loadLibraries(child);
    }
}

// Appends to fItems without emptying it, so a rescan has to call unloadLibraries first or the
// libraries would be listed twice. Folders that do not exist are neither scanned nor watched.
void QLLibrary::reloadLibraries()
{
    // One set serves all the places of this reload, so a folder reachable from two of them is
    // scanned once. It is emptied again at the end, or the next reload would skip every folder.
    fEnteredFolders.clear();
    if (!fUserPath.isEmpty() && isExistingFolder(fUserPath)) {
        setScanRoot(fUserPath);
        loadLibraries(fUserPath);
        watch(fUserPath);
    }
    if (!fComputerPath.isEmpty() && isExistingFolder(fComputerPath)) {
        setScanRoot(fComputerPath);
        loadLibraries(fComputerPath);
        watch(fComputerPath);
    }
    // The program's own libraries do not change while it runs: read, never watched.
    if (const QString bundled = bundledPath(); isExistingFolder(bundled))
        loadLibraries(bundled);
    for (const QString& path : existingDrops()) {
        setScanRoot(path);
        if (isLibraryPackage(path))
            appendLibrary(path);
        else
            scanFolder(path);
        watch(path);
    }
    fEnteredFolders.clear();
    fScanRoot.clear();
    fSortedBrookLibraries = fItems;
    sortLibraries();
}

void QLLibrary::sortLibraries()
{
    std::stable_sort(fSortedBrookLibraries.begin(), fSortedBrookLibraries.end(),
        [this](const LibraryPtr& a, const LibraryPtr& b) { return libraryPrecedes(*a, *b); });
}

// Forgets the watched paths together with the libraries, so that the next reload watches them
// anew. The watcher and the list of custom paths stay.
void QLLibrary::unloadLibraries()
{
    if (fWatcher)
        for (const QString& path : std::as_const(fWatched))
            fWatcher->unwatch(path);
    fWatched.clear();
    fItems.clear();
    fSortedBrookLibraries.clear();
}

bool QLLibrary::libraryPrecedes(const BrookLibrary& a, const BrookLibrary& b) const
{
    const bool aCustom = isCustomLibraryURL(QUrl::fromLocalFile(a.path()));
    const bool bCustom = isCustomLibraryURL(QUrl::fromLocalFile(b.path()));
    // When just one of the two is custom, the other comes first: the answer is true exactly when b
    // is the custom one.
    if (aCustom != bCustom)
        return bCustom;
    const auto displayName = [](const QString& path) {
        return QFileInfo(LibraryFiles::deletingPathExtension(path)).fileName();
    };
    // Names are compared without their extension, and digits as numbers: "Set 2" comes before "set
    // 10".
    return compareStrings(
               displayName(a.path()), displayName(b.path()), CaseInsensitiveSearch | NumericSearch)
        == ComparisonResult::Ascending;
}

// Decides by comparing path text, not by looking for the file, so the path of a library that has
// just been deleted can still be classified.
bool QLLibrary::isCustomLibraryURL(const QUrl& url) const
{
    if (!url.isLocalFile())
        return true;
    const QString path = url.toLocalFile();
    if (!fUserPath.isEmpty() && path.startsWith(fUserPath))
        return false;
    if (!fComputerPath.isEmpty() && path.startsWith(fComputerPath))
        return false;
    return !isBundledPath(path);
}

QLLibrary::LibraryPtr QLLibrary::library(const QString& withPath, const std::vector<LibraryPtr>& in)
{
    for (const LibraryPtr& library : in)
        if (library->path() == withPath)
            return library;
    return nullptr;
}

std::vector<QLLibrary::LibraryPtr> QLLibrary::addCustomLibraries(const std::vector<QUrl>& urls)
{
    // Called for its effect: it fills fExistingDrops, which the loop dereferences.
    existingDrops();
    std::vector<LibraryPtr> added;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        // Each accepted path joins fExistingDrops at once, so a URL given twice in one call is
        // added once.
        if (path.isEmpty() || fExistingDrops->contains(path) || !isLibraryPackage(path))
            continue;
        LibraryPtr library = BrookLibrary::create(path);
        fItems.push_back(library);
        // Goes in before the first library it precedes, hence after those that compare equal, as a
        // stable sort would place it.
        const auto at = std::find_if(fSortedBrookLibraries.begin(), fSortedBrookLibraries.end(),
            [&](const LibraryPtr& other) { return libraryPrecedes(*library, *other); });
        fSortedBrookLibraries.insert(at, library);
        added.push_back(library);
        fExistingDrops->append(path);
        watch(path);
    }
    writeExistingDrops();
    PlatformNotificationCenter::defaultCenter().post(
        numberOfCustomLibrariesDidChangeNotification(), this);
    return added;
}

// Takes the library out of the sorted list and the stored paths; fItems keeps it until the next
// reload. A caller that posts its own news of the change passes false for notify.
void QLLibrary::removeCustomLibrary(const LibraryPtr& library, bool notify)
{
    const QString path = library->path();
    std::erase_if(
        fSortedBrookLibraries, [&](const LibraryPtr& other) { return other->path() == path; });
    existingDrops();
    fExistingDrops->removeAll(path);
    writeExistingDrops();
    if (notify)
        PlatformNotificationCenter::defaultCenter().post(
            numberOfCustomLibrariesDidChangeNotification(), this);
}

bool QLLibrary::renameLibrary(const LibraryPtr& library, const QString& toPath)
{
    // Set before the folder moves, so that the resulting file system event finds it. The lists are
    // not touched here; applyFileSystemChange swaps the old path for the new one.
    fChangeCustomPathMapping = std::pair(library->path(), toPath);
    if (QDir().rename(library->path(), toPath))
        return true;
    // Left in place, the pair would make the next unrelated event look like this rename.
    fChangeCustomPathMapping.reset();
    return false;
}

void QLLibrary::fileSystemDidChange(
    FileSystemWatcher*, FileSystemEventKind kind, const QVariantMap& userInfo)
{
    // The event data is captured by value because the call returns before the lambda runs.
    QMetaObject::invokeMethod(
        fMainContext.get(), [this, kind, userInfo] { handleFileSystemChange(kind, userInfo); },
        Qt::QueuedConnection);
}

void QLLibrary::handleFileSystemChange(FileSystemEventKind kind, const QVariantMap& userInfo)
{
    std::optional<PendingNotification> notification;
    const QVariant pathValue = userInfo.value(QStringLiteral("path"));
    if (pathValue.typeId() == QMetaType::QString) {
        const QString path = pathValue.toString();
        if (isCustomLibraryURL(QUrl::fromLocalFile(path))) {
            // Looked up before the rescan empties the lists. The shared pointer then keeps the
            // library alive until its notification is posted.
            LibraryPtr concerned = library(path, fSortedBrookLibraries);
            const bool removal = kind == FileSystemEventKind::Rename
                || kind == FileSystemEventKind::Delete || kind == FileSystemEventKind::Revoke;
            // A custom library is reported only when it went away and no rename of our own is
            // pending. Other changes to custom paths, and events without a path, lead to a rescan
            // alone.
            if (concerned && !fChangeCustomPathMapping && removal)
                notification
                    = PendingNotification {brookLibraryFileDidChangeNotification(), concerned};
        } else {
            notification = PendingNotification {staticStorageDidChangeNotification(), nullptr};
        }
    }
    applyFileSystemChange(notification);
}

void QLLibrary::applyFileSystemChange(const std::optional<PendingNotification>& notification)
{
    // Taken and cleared first, so that one rename is applied by one event.
    const auto rename = fChangeCustomPathMapping;
    fChangeCustomPathMapping.reset();
    if (rename && !rename->first.isEmpty()) {
        LibraryPtr old = library(rename->first, fSortedBrookLibraries);
        // Must come before the unload, which empties the list searched here. It posts nothing
        // itself, because adding the new path below posts the change of the custom libraries.
        if (old && isCustomLibraryURL(QUrl::fromLocalFile(old->path())))
            removeCustomLibrary(old, false);
    }
    unloadLibraries();
    reloadLibraries();
    // Added after the reload, so that it is sorted in among the fresh libraries.
    if (rename && !rename->second.isEmpty())
        addCustomLibraries({QUrl::fromLocalFile(rename->second)});
    if (notification) {
        const void* object = notification->library
            ? static_cast<const void*>(notification->library.get())
            : static_cast<const void*>(this);
        PlatformNotificationCenter::defaultCenter().post(notification->name, object);
    }
}
