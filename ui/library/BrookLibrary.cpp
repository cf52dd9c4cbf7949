/*
 * Loads a library package from disk and keeps its items, their display order and their folders in
 * step. create() lets the constructor settle mutability, then loads the items, since the cleanup
 * of leftovers depends on that answer. fBrookItems holds the items by identifier, and
 * fSortedBrookItems is a lazily built ordering of the same items. Inserting and removing change
 * the disk first and touch these two only once that has succeeded, then post a notification with
 * the positions. Items find their files through folderPath, which points into a staging folder
 * while an insert is being written.
 */
#include "ui/library/BrookLibrary.h"

#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringCompare.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/LibraryFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

// No value means the built-in folders apply. An empty list is a real override and means that no
// folder counts as non-user.
std::optional<QStringList>& nonUserFoldersOverride()
{
    static std::optional<QStringList> folders;
    return folders;
}

// While this is empty, decideMutability falls back to platformLocked.
BrookLibrary::LockedProbe& lockedProbe()
{
    static BrookLibrary::LockedProbe probe;
    return probe;
}

// Linux folders have no locked flag; only whether the attributes can be read counts.
std::optional<bool> platformLocked(const QString& path)
{
    // No value is not the same as unlocked: decideMutability treats it as a reason to make the
    // library immutable.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return false;
}

} // namespace

QStringList BrookLibrary::nonUserApplicationSupportFolders()
{
    if (nonUserFoldersOverride())
        return *nonUserFoldersOverride();
    // The computer's and the system's; there is no network domain.
    return {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
}

void BrookLibrary::setNonUserApplicationSupportFolders(std::optional<QStringList> folders)
{
    nonUserFoldersOverride() = std::move(folders);
}

void BrookLibrary::setLockedProbe(LockedProbe probe)
{
    lockedProbe() = std::move(probe);
}

std::shared_ptr<BrookLibrary> BrookLibrary::create(const QString& path)
{
    // Loading cannot happen in the constructor: loadItems calls shared_from_this, which throws
    // until a shared pointer owns the object.
    auto library = std::make_shared<BrookLibrary>(Token {}, path);
    library->loadItems();
    return library;
}

BrookLibrary::BrookLibrary(Token, const QString& path)
    : fPath(path)
{
    fIsMutable = decideMutability();
}

BrookLibrary::~BrookLibrary() = default;

QString BrookLibrary::itemsFolderPath() const
{
    return fPath + QLatin1Char('/') + itemsFolderName();
}

// Only a link can lead out of the package, so a plain or missing items folder passes at once. A
// link passes when its resolved target lies below the resolved package; a dangling link resolves
// to an empty path and fails.
bool BrookLibrary::itemsFolderStaysInside() const
{
    const QFileInfo items(itemsFolderPath());
    if (!items.isSymLink())
        return true;
    const QString package = QFileInfo(fPath).canonicalFilePath();
    const QString target = items.canonicalFilePath();
    // The added slash keeps siblings apart: for the package /a/Set, a target in /a/Set2 would
    // otherwise match.
    return !package.isEmpty() && !target.isEmpty()
        && target.startsWith(package + QLatin1Char('/'));
}

// Runs once, from the constructor, and also fills fPersistantProperties on the way. The first rule
// that applies decides, so the order of the checks matters.
bool BrookLibrary::decideMutability()
{
    if (!itemsFolderStaysInside())
        return false;
    QByteArray bytes;
    if (!LibraryFiles::readSmallFile(fPath + QLatin1Char('/') + propertiesFileName(), bytes))
        return true;
    const QVariant root = PropertyList::fromData(bytes);
    if (root.typeId() != QMetaType::QVariantMap)
        return true;
    // Kept before the remaining checks, so the properties can be read even when the library turns
    // out immutable.
    fPersistantProperties = root.toMap();
    const QVariant always = fPersistantProperties.value(alwaysImmutableKey());
    // Only a number counts here; a value of another type under this key does not make the library
    // immutable.
    if (PropertyList::isNumber(always) && PropertyList::boolValue(always))
        return false;
    const std::optional<bool> locked = lockedProbe() ? lockedProbe()(fPath) : platformLocked(fPath);
    if (!locked || *locked)
        return false;
    for (const QString& folder : nonUserApplicationSupportFolders())
        if (fPath.startsWith(folder))
            return false;
    return true;
}

void BrookLibrary::loadItems()
{
    // An items folder that leads out of the package is not followed.
    if (!itemsFolderStaysInside())
        return;
    QDirIterator entries(
        itemsFolderPath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Each item gets the owner as a shared pointer but stores it weakly, so library and items do
    // not keep each other alive.
    const std::shared_ptr<BrookLibrary> self = shared_from_this();
    // Leftovers are only collected during the walk and removed after it, so the folder is not
    // changed under the iterator.
    QStringList leftovers;
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString name = entry.fileName();
        // An item is a folder of the package's own, never a link to one elsewhere.
        if (entry.isSymLink())
            continue;
        if (name.startsWith(stagingPrefix())) {
            if (entry.isDir())
                leftovers.append(entry.absoluteFilePath());
            continue;
        }
        // The folder's name is the item's identifier. The item's name and thumbnail are not read
        // here but on first use.
        fBrookItems.insert(name, std::make_shared<BrookLibraryItem>(self, name));
    }
    // What an insert that never finished left behind; one still being written, by this
    // process or another, is held by its insert and kept.
    if (fIsMutable) {
        for (const QString& leftover : std::as_const(leftovers)) {
            if (const auto hold = LibraryFiles::FolderHold::takeIfFree(leftover); hold.holds())
                LibraryFiles::removeItem(leftover);
        }
    }
}

// A strict ordering, as the sort needs: equal items give false both ways. The numeric option puts
// "Star 2" before "Star 10", and items with the same name are ordered by identifier.
bool BrookLibrary::libraryItemOrder(const BrookLibraryItem& a, const BrookLibraryItem& b)
{
    const unsigned options = CaseInsensitiveSearch | NumericSearch;
    switch (compareStrings(a.name(), b.name(), options)) {
    case ComparisonResult::Ascending:
        return true;
    case ComparisonResult::Descending:
        return false;
    case ComparisonResult::Same:
        break;
    }
    return compareStrings(a.uuid(), b.uuid(), options) == ComparisonResult::Ascending;
}

const std::vector<BrookLibrary::ItemPtr>& BrookLibrary::sortedBrookItems()
{
    // The first call reads the name file of the items it compares; later calls return the stored
    // order.
    if (!fSortedBrookItems) {
        std::vector<ItemPtr> items(fBrookItems.begin(), fBrookItems.end());
        std::stable_sort(items.begin(), items.end(),
            [](const ItemPtr& a, const ItemPtr& b) { return libraryItemOrder(*a, *b); });
        fSortedBrookItems = std::move(items);
    }
    return *fSortedBrookItems;
}

QString BrookLibrary::folderPath(const BrookLibraryItem& item) const
{
    // While insertItem is writing, the item's paths must lead to the staging folder, so this
    // lookup comes before the final path is built.
    if (const auto staged = fStaging.constFind(item.uuid()); staged != fStaging.cend())
        return *staged;
    QUrl url = QUrl::fromLocalFile(fPath);
    QString path = url.path();
    // Trailing slashes are dropped so that "/a/Set/" and "/a/Set" give the same item path; a lone
    // "/" is kept.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + QLatin1Char('/') + itemsFolderName() + QLatin1Char('/') + item.uuid();
}

// Goes through staging folder, save and rename before it touches the collections, so a failure at
// any of these steps leaves both as they were and posts nothing.
bool BrookLibrary::insertItem(const ItemPtr& item)
{
    if (!itemsFolderStaysInside())
        return false;
    item->setOwner(shared_from_this());
    // Must be asked for before the fStaging entry is made; afterwards the same call would return
    // the staging folder.
    const QString folder = folderPath(*item);
    // The item is written whole in a folder of its own beside the others, then takes its
    // name in one rename: the package never shows a half-written item. The folder is held
    // from its making to its rename, so that no other load takes it for a leftover.
    const QString staging
        = itemsFolderPath() + QLatin1Char('/') + stagingPrefix() + item->uuid();
    // exists() follows links and is false for a dangling one, so isSymLink is asked as well. An
    // identifier already on disk is refused, not overwritten.
    if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink()
        || !QDir().mkpath(itemsFolderPath()))
        return false;
    LibraryFiles::FolderHold hold = LibraryFiles::FolderHold::make(staging);
    if (!hold.holds()) {
        // Something of that name that no one holds is a leftover; a folder held is another's.
        const QFileInfo existing(staging);
        LibraryFiles::FolderHold stale = LibraryFiles::FolderHold::takeIfFree(staging);
        if (!stale.holds() && existing.isDir() && !existing.isSymLink())
            return false;
        LibraryFiles::removeItem(staging);
        stale.release();
        hold = LibraryFiles::FolderHold::make(staging);
        if (!hold.holds())
            return false;
    }
    // This entry redirects the item's own file paths, so saveInfoCache writes into the staging
    // folder without knowing of it. It is removed straight after, whether or not the save
    // succeeded.
    fStaging.insert(item->uuid(), staging);
    const bool saved = item->saveInfoCache();
    fStaging.remove(item->uuid());
    // A folder that is no longer the one made was taken from under the insert: nothing of it
    // is the item.
    if (!saved || !hold.isAt(staging)
        || std::rename(
               QFile::encodeName(staging).constData(), QFile::encodeName(folder).constData())
            != 0) {
        // If the name now leads to some other folder, that folder is not this insert's to delete.
        if (hold.isAt(staging))
            LibraryFiles::removeItem(staging);
        return false;
    }
    // The lock belongs to the open folder, not to its name, so it has lasted through the rename.
    hold.release();
    // Builds the order before the item joins fBrookItems. Built afterwards, it would already
    // contain the item, and the insertion below would add it twice.
    sortedBrookItems();
    fBrookItems.insert(item->uuid(), item);
    std::vector<ItemPtr>& sorted = *fSortedBrookItems;
    // Finds the first item that must come after the new one. With "Star 1" and "Star 10" present,
    // "Star 2" gets index 1; if none comes after it, it goes to the end.
    const auto at = std::find_if(sorted.begin(), sorted.end(),
        [&](const ItemPtr& other) { return libraryItemOrder(*item, *other); });
    const int index = int(at - sorted.begin());
    sorted.insert(at, item);
    PlatformNotificationCenter::defaultCenter().post(numberOfItemsDidChangeNotification(), this,
        {{QStringLiteral("insertionIdx"), QVariantList {index}}});
    return true;
}

void BrookLibrary::removeItems(const std::vector<int>& at)
{
    std::vector<int> positions = at;
    // Highest position first, so that an erase does not shift those still to come. For {1, 3}, 3
    // goes first and 1 still names the same item.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    sortedBrookItems();
    std::vector<ItemPtr>& sorted = *fSortedBrookItems;
    QVariantList removed;
    for (const int p : positions) {
        if (p < 0 || p >= int(sorted.size()))
            continue;
        const ItemPtr item = sorted[size_t(p)];
        // An item whose folder could not be removed stays in both collections, and its position is
        // not reported.
        if (!LibraryFiles::removeItem(folderPath(*item)))
            continue;
        sorted.erase(sorted.begin() + p);
        fBrookItems.remove(item->uuid());
        removed.append(p);
    }
    // The positions are those from before the removal, in descending order. The notification is
    // posted even when the list is empty.
    PlatformNotificationCenter::defaultCenter().post(
        numberOfItemsDidChangeNotification(), this, {{QStringLiteral("deletionIdx"), removed}});
}

// Accepts an items folder, a package or a plain folder. "/u/Set.brooklibrary/BrookLibrary_Items"
// is first cut to the package and then to "/u"; a path that is neither kind comes back unchanged.
// A bare package name without a slash gives an empty string.
QString BrookLibrary::parentFolderPath(const QString& ofLibraryPath)
{
    QString path = ofLibraryPath;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (path.mid(slash + 1) == itemsFolderName())
        path = slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
    if (LibraryFiles::pathExtension(path) == QLatin1String("brooklibrary")) {
        const qsizetype parentSlash = path.lastIndexOf(QLatin1Char('/'));
        return parentSlash > 0 ? path.left(parentSlash)
                               : (parentSlash == 0 ? QStringLiteral("/") : QString());
    }
    return path;
}
