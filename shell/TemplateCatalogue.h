#pragma once

// The drawing templates: the built-in ones listed in the resource "Templates.plist" (group
// name → entries with "name" and "path" relative to the resources folder), the user's own
// template files under the user templates folder, and the recent documents. An entry is a
// dictionary with "name", "path", "url" and "group". Main thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace TemplateGroups {
inline constexpr const char kMyDrawings[] = "My Drawings";
inline constexpr const char kDocumentTemplates[] = "Document Templates";
inline constexpr const char kRecentDocuments[] = "Recent Documents";
inline constexpr const char kMyCustomTemplates[] = "My Custom Templates";
inline constexpr const char kAllTemplates[] = "All Templates";
} // namespace TemplateGroups

// The user templates folder; made when missing (a failure is not reported).
QUrl GetUserTemplatesFolderURL();

// The built-in group names in order; computed once.
const QStringList& GetBundledTemplateGroupNames();
// Digit runs by value, case-sensitive.
bool CompareTemplateGroupNames(const QString& a, const QString& b);
// By "name": case-insensitive, digit runs by value.
bool CompareTemplateEntriesByName(const QVariantMap& a, const QVariantMap& b);
// "My Custom Templates", then the built-in groups without "All Templates"; computed once.
const QStringList& GetTemplateGroupSearchOrder();

// Group name → entries for lookups; none when the built-in list cannot be read.
std::optional<QVariantMap> CopyTemplateGroups();
QList<QVariantMap> GetCustomTemplateEntries();
// The recent documents as entries; the list comes from the document controller.
QList<QVariantMap> GetRecentDocumentEntries(const QList<QUrl>& recentDocumentURLs);
QList<QVariantMap> GetRecentDocumentEntries();

// The file of the template with that display name (case-sensitive), or an empty URL.
QUrl GetTemplateURL(const QString& name);

// The chooser's three lists.
QStringList TemplatesGroups();
QStringList LocalizedTemplatesGroups();
QVariantMap TemplatesItems();

// Drops the names computed once (tests).
void ResetTemplateCatalogue();
