#include "ui/library/BrookLibrary.h"

#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringCompare.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/LibraryFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

std::optional<QStringList>& nonUserFoldersOverride()
{
    static std::optional<QStringList> folders;
    return folders;
}

BrookLibrary::LockedProbe& lockedProbe()
{
    static BrookLibrary::LockedProbe probe;
    return probe;
}

// Linux folders have no locked flag; only whether the attributes can be read counts.
std::optional<bool> platformLocked(const QString& path)
{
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

bool BrookLibrary::decideMutability()
{
    QByteArray bytes;
    if (!LibraryFiles::readSmallFile(fPath + QLatin1Char('/') + propertiesFileName(), bytes))
        return true;
    const QVariant root = PropertyList::fromData(bytes);
    if (root.typeId() != QMetaType::QVariantMap)
        return true;
    fPersistantProperties = root.toMap();
    const QVariant always = fPersistantProperties.value(alwaysImmutableKey());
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
    QDirIterator entries(fPath + QLatin1Char('/') + itemsFolderName(),
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const std::shared_ptr<BrookLibrary> self = shared_from_this();
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        fBrookItems.insert(name, std::make_shared<BrookLibraryItem>(self, name));
    }
}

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
    QUrl url = QUrl::fromLocalFile(fPath);
    QString path = url.path();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + QLatin1Char('/') + itemsFolderName() + QLatin1Char('/') + item.uuid();
}

void BrookLibrary::insertItem(const ItemPtr& item)
{
    item->setOwner(shared_from_this());
    const QString folder = folderPath(*item);
    if (!QDir().mkpath(folder))
        return;
    if (!item->saveInfoCache()) {
        // A folder holding part of the files would load as a nameless item next time.
        LibraryFiles::removeItem(folder);
        return;
    }
    sortedBrookItems();
    fBrookItems.insert(item->uuid(), item);
    std::vector<ItemPtr>& sorted = *fSortedBrookItems;
    const auto at = std::find_if(sorted.begin(), sorted.end(),
        [&](const ItemPtr& other) { return libraryItemOrder(*item, *other); });
    const int index = int(at - sorted.begin());
    sorted.insert(at, item);
    PlatformNotificationCenter::defaultCenter().post(numberOfItemsDidChangeNotification(), this,
        {{QStringLiteral("insertionIdx"), QVariantList {index}}});
}

void BrookLibrary::removeItems(const std::vector<int>& at)
{
    std::vector<int> positions = at;
    std::sort(positions.begin(), positions.end(), std::greater<>());
    sortedBrookItems();
    std::vector<ItemPtr>& sorted = *fSortedBrookItems;
    QVariantList removed;
    for (const int p : positions) {
        if (p < 0 || p >= int(sorted.size()))
            continue;
        const ItemPtr item = sorted[size_t(p)];
        if (!LibraryFiles::removeItem(folderPath(*item)))
            continue;
        sorted.erase(sorted.begin() + p);
        fBrookItems.remove(item->uuid());
        removed.append(p);
    }
    PlatformNotificationCenter::defaultCenter().post(
        numberOfItemsDidChangeNotification(), this, {{QStringLiteral("deletionIdx"), removed}});
}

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
