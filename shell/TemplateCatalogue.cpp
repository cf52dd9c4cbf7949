/*
 * Builds the lists of templates and recent documents and resolves a template's name to its file.
 * Group names and their search order are kept after first use, while entries are read again on
 * each call, so new files show up without a reset. CopyTemplateGroups serves the lookup by name in
 * GetTemplateURL; TemplatesGroups and TemplatesItems serve the chooser. The search order is
 * derived from the group names, so both caches have to be dropped together.
 */
#include "shell/TemplateCatalogue.h"

#include "platform/appkit/PlatformDocumentController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringCompare.h"
#include "ui/controls/QLConstants.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

QString Group(const char* name)
{
    return QString::fromLatin1(name);
}

// Returned by reference so that the getter can fill the cache and ResetTemplateCatalogue can empty
// it.
std::optional<QStringList>& CachedGroupNames()
{
    static std::optional<QStringList> names;
    return names;
}

std::optional<QStringList>& CachedSearchOrder()
{
    static std::optional<QStringList> order;
    return order;
}

// The built-in list as it is on disk; none when missing or not a dictionary.
std::optional<QVariantMap> ReadBundledList()
{
    const std::optional<QByteArray> data = Bundle::mainBundle().dataForResource(
        QStringLiteral("Templates"), QStringLiteral("plist"));
    if (!data)
        return std::nullopt;
    const QVariant root = PropertyList::fromData(*data);
    // toMap would turn any other type into an empty map, so the type is checked first to keep an
    // unusable list apart from an empty one.
    if (root.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return root.toMap();
}

QVariantMap MakeEntry(const QUrl& url, const QString& path, const QString& group)
{
    const QString fileName = QFileInfo(url.toLocalFile()).fileName();
    QVariantMap entry;
    entry.insert(QStringLiteral("url"), url);
    entry.insert(QStringLiteral("group"), group);
    entry.insert(QStringLiteral("path"), path);
    // Only the last suffix is removed, so "Plan.v2.qp70" is shown and looked up as "Plan.v2".
    entry.insert(QStringLiteral("name"), QFileInfo(fileName).completeBaseName());
    return entry;
}

void SortEntries(QList<QVariantMap>& entries)
{
    // The comparison ignores case, so "Plan" and "plan" count as equal, and the stable sort leaves
    // them in the order they came in.
    std::stable_sort(entries.begin(), entries.end(), CompareTemplateEntriesByName);
}

QUrl ResourceFileURL(const QString& path)
{
    return QUrl::fromLocalFile(QDir(Bundle::mainBundle().resourcePath()).filePath(path));
}

} // namespace

QUrl GetUserTemplatesFolderURL()
{
    const QString folder
        = QDir(Locations::userDataFolder()).filePath(QLConstants::userTemplatesFolderName());
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return QUrl::fromLocalFile(folder);
}

bool CompareTemplateGroupNames(const QString& a, const QString& b)
{
    // "Group 2" comes before "Group 10". Equal names give false, as std::sort requires.
    return compareStrings(a, b, NumericSearch) == ComparisonResult::Ascending;
}

bool CompareTemplateEntriesByName(const QVariantMap& a, const QVariantMap& b)
{
    // An entry without a name compares as an empty string.
    return compareStrings(a.value(QStringLiteral("name")).toString(),
               b.value(QStringLiteral("name")).toString(), NumericSearch | CaseInsensitiveSearch)
        == ComparisonResult::Ascending;
}

const QStringList& GetBundledTemplateGroupNames()
{
    std::optional<QStringList>& names = CachedGroupNames();
    // The test is for a filled cache, not a non-empty list: when the built-in list cannot be read,
    // the empty result is kept and not tried again until a reset. The returned reference is valid
    // only until that reset.
    if (!names) {
        QStringList keys;
        if (const std::optional<QVariantMap> list = ReadBundledList())
            keys = list->keys();
        std::sort(keys.begin(), keys.end(), CompareTemplateGroupNames);
        names = keys;
    }
    return *names;
}

const QStringList& GetTemplateGroupSearchOrder()
{
    std::optional<QStringList>& order = CachedSearchOrder();
    if (!order) {
        // The user's group goes first, so GetTemplateURL prefers a user template to a built-in one
        // of the same name. Built-in groups "All Templates", "Maps" and "Rooms" give "My Custom
        // Templates", "Maps", "Rooms".
        QStringList names {Group(TemplateGroups::kMyCustomTemplates)};
        for (const QString& name : GetBundledTemplateGroupNames()) {
            if (name != Group(TemplateGroups::kAllTemplates))
                names.append(name);
        }
        order = names;
    }
    return *order;
}

QList<QVariantMap> GetCustomTemplateEntries()
{
    const QString folder = GetUserTemplatesFolderURL().toLocalFile();
    QList<QVariantMap> entries;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString extension = info.suffix();
        // The match is case-sensitive and looks only at the last suffix.
        if (extension != QLatin1String("qp70") && extension != QLatin1String("qp60"))
            continue;
        // The path stays relative to the folder, so that a template in a subfolder is found
        // again by its name.
        entries.append(MakeEntry(QUrl::fromLocalFile(path), QDir(folder).relativeFilePath(path),
            Group(TemplateGroups::kMyCustomTemplates)));
    }
    // The directory iterator promises no order, so the entries are sorted here.
    SortEntries(entries);
    return entries;
}

// The result is ordered by name, not by how recent a document is. "path" holds just the file name,
// so "url" is what locates the file, and whether it still exists is not checked.
QList<QVariantMap> GetRecentDocumentEntries(const QList<QUrl>& recentDocumentURLs)
{
    QList<QVariantMap> entries;
    for (const QUrl& url : recentDocumentURLs) {
        entries.append(MakeEntry(
            url, QFileInfo(url.toLocalFile()).fileName(), Group(TemplateGroups::kRecentDocuments)));
    }
    SortEntries(entries);
    return entries;
}

QList<QVariantMap> GetRecentDocumentEntries()
{
    PlatformDocumentController* documents = PlatformDocumentController::shared();
    return GetRecentDocumentEntries(documents ? documents->recentDocumentURLs() : QList<QUrl>());
}

std::optional<QVariantMap> CopyTemplateGroups()
{
    const std::optional<QVariantMap> list = ReadBundledList();
    if (!list)
        return std::nullopt;
    QVariantMap groups;
    QVariantList custom;
    for (const QVariantMap& entry : GetCustomTemplateEntries())
        custom.append(entry);
    // Inserted even when empty, so the key is present whenever the function returns groups.
    groups.insert(Group(TemplateGroups::kMyCustomTemplates), custom);
    for (const QString& name : GetTemplateGroupSearchOrder()) {
        // Skipped so that a built-in group of the same name cannot replace the user's entries.
        if (name == Group(TemplateGroups::kMyCustomTemplates))
            continue;
        const auto found = list->constFind(name);
        // A group whose value is not a list is left out, and so its templates cannot be found by
        // name.
        if (found != list->constEnd() && found->metaType().id() == QMetaType::QVariantList)
            groups.insert(name, *found);
    }
    return groups;
}

QUrl GetTemplateURL(const QString& name)
{
    const std::optional<QVariantMap> groups = CopyTemplateGroups();
    // Without the built-in list the user's templates are not found either, as both come from the
    // same call.
    if (!groups)
        return {};
    for (const QString& group : GetTemplateGroupSearchOrder()) {
        for (const QVariant& item : groups->value(group).toList()) {
            const QVariantMap entry = item.toMap();
            if (entry.value(QStringLiteral("name")).toString() != name)
                continue;
            const QString path = entry.value(QStringLiteral("path")).toString();
            // The break leaves only the inner loop, so the search goes on with the next group.
            if (path.isEmpty())
                break; // this group holds no file for the name
            // Paths are relative to different roots: the user templates folder for this group, the
            // resources folder for the others.
            if (group == Group(TemplateGroups::kMyCustomTemplates))
                return QUrl::fromLocalFile(
                    QDir(GetUserTemplatesFolderURL().toLocalFile()).filePath(path));
            return ResourceFileURL(path);
        }
    }
    return {};
}

QStringList TemplatesGroups()
{
    QStringList names {Group(TemplateGroups::kMyDrawings), Group(TemplateGroups::kRecentDocuments),
        Group(TemplateGroups::kMyCustomTemplates), Group(TemplateGroups::kDocumentTemplates)};
    names.append(GetBundledTemplateGroupNames());
    return names;
}

// Same length and order as TemplatesGroups; the plain name is the key for the translation.
QStringList LocalizedTemplatesGroups()
{
    QStringList names;
    for (const QString& name : TemplatesGroups())
        names.append(Bundle::mainBundle().localizedString(name));
    return names;
}

QVariantMap TemplatesItems()
{
    // Unlike CopyTemplateGroups, an unreadable list counts as empty here, so the chooser still
    // gets recent documents and user templates.
    QVariantMap items = ReadBundledList().value_or(QVariantMap());
    for (auto group = items.begin(); group != items.end(); ++group) {
        QVariantList entries = group->toList();
        for (QVariant& item : entries) {
            QVariantMap entry = item.toMap();
            const QString path = entry.value(QStringLiteral("path")).toString();
            if (!path.isEmpty())
                entry.insert(QStringLiteral("url"), ResourceFileURL(path));
            // toMap and toList return copies, so the changed entry goes back into the list, and
            // the list into the group, or the new URLs would be lost.
            item = entry;
        }
        *group = entries;
    }
    QVariantList recent;
    for (const QVariantMap& entry : GetRecentDocumentEntries())
        recent.append(entry);
    QVariantList custom;
    for (const QVariantMap& entry : GetCustomTemplateEntries())
        custom.append(entry);
    // insert replaces a group of the same name from the built-in list.
    items.insert(Group(TemplateGroups::kRecentDocuments), recent);
    items.insert(Group(TemplateGroups::kMyCustomTemplates), custom);
    return items;
}

// References returned earlier by the two cached getters must not be used after this.
void ResetTemplateCatalogue()
{
    CachedGroupNames().reset();
    CachedSearchOrder().reset();
}
