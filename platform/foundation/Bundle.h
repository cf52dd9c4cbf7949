#pragma once

// The program's resources: files found by name and type in two folders, an on-disk resources
// folder (templates, documents, anything handed to other programs by path) searched first,
// then the resources compiled into the program (":/Quillon").
//
// The Info dictionary is the resource "Info" of type "plist". Localised string tables are
// property-list dictionaries at Strings/<language>/<table>.plist, keyed by the English text;
// the languages are the user interface languages of the current locale, then English. Named
// images are files in Images/.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class Bundle {
public:
    // A bundle over an on-disk resources folder and a folder of compiled-in resources
    // (either may be empty).
    Bundle(const QString& resourcePath, const QString& compiledResourcePath);

    // The program's bundle: the on-disk folder is QUILLON_RESOURCES when set, else the
    // resources folder the program was built with.
    static Bundle& mainBundle();
    // Replaces the program's bundle (tests); null restores the default on next use.
    static void setMainBundle(std::unique_ptr<Bundle> bundle);

    // The on-disk resources folder.
    QString resourcePath() const { return m_resourcePath; }
    QString compiledResourcePath() const { return m_compiledResourcePath; }

    // The path of the resource named `name` with the extension `type` (none when empty; a
    // leading dot is allowed) inside `subdirectory`, or a null string. Paths of compiled-in
    // resources begin with ":/" and are read with QFile.
    QString pathForResource(
        const QString& name, const QString& type, const QString& subdirectory = {}) const;
    // The same as a URL: a file URL, or a "qrc:" URL for a compiled-in resource.
    QUrl urlForResource(
        const QString& name, const QString& type, const QString& subdirectory = {}) const;
    // The whole resource, or nothing when it is missing or unreadable.
    std::optional<QByteArray> dataForResource(
        const QString& name, const QString& type, const QString& subdirectory = {}) const;

    // The Info dictionary (empty when it is missing or damaged).
    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString& key) const;

    // The translation of `key` in `table` ("Localizable" when empty); `value` when there is
    // none and `value` is not empty, else the key itself.
    QString localizedString(
        const QString& key, const QString& value = {}, const QString& table = {}) const;

    // The path of the named image in Images/: `name` as given when it has an extension that
    // exists, else the first of name.png, .svg, .jpg, .jpeg, .tiff, .tif, .pdf that exists.
    QString pathForImageResource(const QString& name) const;
    std::optional<QByteArray> imageDataForResource(const QString& name) const;

    // The languages searched for string tables, most preferred first (folder names, such as
    // "en_US" and "en").
    QStringList preferredLocalizations() const;

private:
    QString findFile(const QString& relativePath) const;
    const QList<QVariantMap>& stringTables(const QString& table) const;

    QString m_resourcePath;
    QString m_compiledResourcePath;
    mutable std::optional<QVariantMap> m_info;
    mutable QHash<QString, QList<QVariantMap>> m_tables;
};
