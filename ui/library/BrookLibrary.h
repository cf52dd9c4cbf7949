#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BrookLibraryItem;

// One library package in memory: whether it may be changed, its items and their display
// order. Made through create(), held by shared pointer; its items refer back to it weakly.
class BrookLibrary : public std::enable_shared_from_this<BrookLibrary> {
    struct Token { };

public:
    using ItemPtr = std::shared_ptr<BrookLibraryItem>;

    static std::shared_ptr<BrookLibrary> create(const QString& path);
    BrookLibrary(Token, const QString& path);
    ~BrookLibrary();
    BrookLibrary(const BrookLibrary&) = delete;
    BrookLibrary& operator=(const BrookLibrary&) = delete;

    static QString itemsFolderName() { return QStringLiteral("BrookLibrary_Items"); }
    static QString propertiesFileName()
    {
        return QStringLiteral("BrookLibrary_PersistantProperties");
    }
    static QString alwaysImmutableKey()
    {
        return QStringLiteral("PersistantProperty_AlwaysImmutable");
    }
    static QString numberOfItemsDidChangeNotification()
    {
        return QStringLiteral("QLBrookLibraryNumberOfItemsDidChange");
    }

    const QVariantMap& persistantProperties() const { return fPersistantProperties; }
    bool persistantPropertiesNeedSaving() const { return fPersistantPropertiesNeedSaving; }
    bool isMutable() const { return fIsMutable; }
    const QString& path() const { return fPath; }
    const QMap<QString, ItemPtr>& brookItems() const { return fBrookItems; }

    // Built on first read, in libraryItemOrder.
    const std::vector<ItemPtr>& sortedBrookItems();
    void setSortedBrookItems(std::vector<ItemPtr> items) { fSortedBrookItems = std::move(items); }

    QString folderPath(const BrookLibraryItem& item) const;
    // Whether the item was written whole and added; nothing is added when it was not.
    bool insertItem(const ItemPtr& item);
    // Positions in sortedBrookItems, distinct and in range.
    void removeItems(const std::vector<int>& at);

    static QString parentFolderPath(const QString& ofLibraryPath);
    // Whether a goes before b: names, then identifiers, case-insensitive and numeric.
    static bool libraryItemOrder(const BrookLibraryItem& a, const BrookLibraryItem& b);

    // The platform's notions the mutability rule asks for, replaceable by tests.
    // The Application Support folders of every domain but the user's.
    static QStringList nonUserApplicationSupportFolders();
    static void setNonUserApplicationSupportFolders(std::optional<QStringList> folders);
    // Whether a folder is locked; none when its attributes cannot be read.
    using LockedProbe = std::function<std::optional<bool>(const QString& path)>;
    static void setLockedProbe(LockedProbe probe);

    // Items are built in a folder of this prefix inside the items folder and renamed whole.
    static QString stagingPrefix() { return QStringLiteral(".inserting-"); }

private:
    bool decideMutability();
    void loadItems();
    // Whether the items folder lies inside the package (missing counts: it is made there).
    bool itemsFolderStaysInside() const;
    QString itemsFolderPath() const;

    QVariantMap fPersistantProperties;
    bool fPersistantPropertiesNeedSaving = false;
    bool fIsMutable = true;
    QString fPath;
    QMap<QString, ItemPtr> fBrookItems;
    std::optional<std::vector<ItemPtr>> fSortedBrookItems;
    // Items being written, by identifier, and the folder they are written in meanwhile.
    QHash<QString, QString> fStaging;
};
