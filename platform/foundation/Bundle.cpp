/*
 * Resolves resource names to files in two folders and reads them as bytes, dictionaries,
 * translations or images. The path lookups all end in findFile, which refuses a path that leaves
 * its folder and tries the on-disk folder before the compiled-in one. The Info dictionary and the
 * string tables are parsed by PropertyList on first use and then kept in mutable members. Those
 * caches are filled by const methods without a lock, so threads sharing one bundle have to take
 * turns.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtGlobal>

namespace {

const QString kDefaultTable = QStringLiteral("Localizable");
const QString kDevelopmentLanguage = QStringLiteral("en");

// A static inside the function is built on first call, so static initialisers elsewhere can ask
// for the bundle without depending on initialisation order.
std::unique_ptr<Bundle>& mainInstance()
{
    static std::unique_ptr<Bundle> instance;
    return instance;
}

QString defaultResourcePath()
{
    const QString overridden = qEnvironmentVariable("QUILLON_RESOURCES");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
#ifdef QUILLON_RESOURCE_FOLDER
    return QStringLiteral(QUILLON_RESOURCE_FOLDER);
#else
    return {};
#endif
}

// Only one leading dot is dropped, so "plist" and ".plist" both turn "Info" into "Info.plist".
QString fileName(const QString& name, const QString& type)
{
    QString extension = type;
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    return extension.isEmpty() ? name : name + u'.' + extension;
}

// A relative path that stays inside the folder it is joined to.
bool isContained(const QString& relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath))
        return false;
    // Cleaning comes first so that inner ".." steps are resolved: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b" and is refused. A name such as "..notes" passes, since only ".."
    // itself or a leading "../" leads outside.
    const QString clean = QDir::cleanPath(relativePath);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

std::optional<QByteArray> readWhole(const QString& path)
{
    // A failed lookup arrives here as an empty path. An existing file of no bytes gives an empty
    // array instead, so callers can tell the two apart.
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

Bundle::Bundle(const QString& resourcePath, const QString& compiledResourcePath)
    : m_resourcePath(resourcePath)
    , m_compiledResourcePath(compiledResourcePath)
{
}

Bundle& Bundle::mainBundle()
{
    auto& instance = mainInstance();
    if (!instance)
        instance = std::make_unique<Bundle>(defaultResourcePath(), QStringLiteral(":/Quillon"));
    return *instance;
}

void Bundle::setMainBundle(std::unique_ptr<Bundle> bundle)
{
    // The old bundle is destroyed here, so references obtained earlier from mainBundle() must not
    // be used afterwards.
    mainInstance() = std::move(bundle);
}

QString Bundle::findFile(const QString& relativePath) const
{
    if (!isContained(relativePath))
        return {};
    for (const QString& folder : {m_resourcePath, m_compiledResourcePath}) {
        // Without this skip an unset folder would make the path "/name", at the root of the file
        // system.
        if (folder.isEmpty())
            continue;
        const QString path = folder + u'/' + QDir::cleanPath(relativePath);
        // A directory does not count, so one on disk cannot hide a compiled-in file of the same
        // name.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString Bundle::pathForResource(
    const QString& name, const QString& type, const QString& subdirectory) const
{
    if (name.isEmpty())
        return {};
    const QString file = fileName(name, type);
    return findFile(subdirectory.isEmpty() ? file : subdirectory + u'/' + file);
}

QUrl Bundle::urlForResource(
    const QString& name, const QString& type, const QString& subdirectory) const
{
    const QString path = pathForResource(name, type, subdirectory);
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String(":/"))) {
        QUrl url;
        url.setScheme(QStringLiteral("qrc"));
        // Dropping the colon turns ":/Quillon/a.png" into the path "/Quillon/a.png", giving
        // "qrc:/Quillon/a.png".
        url.setPath(path.mid(1));
        return url;
    }
    return QUrl::fromLocalFile(path);
}

std::optional<QByteArray> Bundle::dataForResource(
    const QString& name, const QString& type, const QString& subdirectory) const
{
    return readWhole(pathForResource(name, type, subdirectory));
}

QVariantMap Bundle::infoDictionary() const
{
    if (!m_info) {
        const QString path = pathForResource(QStringLiteral("Info"), QStringLiteral("plist"));
        const QVariant root = path.isEmpty() ? QVariant() : PropertyList::fromFile(path);
        // A missing file, a damaged one or a root that is no dictionary is stored as an empty map,
        // so the file is not tried again.
        m_info = root.typeId() == QMetaType::QVariantMap ? root.toMap() : QVariantMap();
    }
    return *m_info;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    return infoDictionary().value(key);
}

QStringList Bundle::preferredLocalizations() const
{
    QStringList languages;
    auto add = [&](const QString& language) {
        if (!language.isEmpty() && !languages.contains(language))
            languages.append(language);
    };
    // The full names first ("en_Latn_US", "en_US"), then the bare languages they fall back on.
    QStringList full = QLocale().uiLanguages();
    // The names are rewritten in place because the second loop splits the same list at
    // underscores: "en-US" becomes "en_US" here and "en" there.
    for (QString& language : full) {
        language.replace(u'-', u'_');
        add(language);
    }
    for (const QString& language : full)
        add(language.section(u'_', 0, 0));
    add(kDevelopmentLanguage);
    return languages;
}

// The reference points into the hash, and loading another table may move its contents, so use it
// before the next call. A table found in no language is cached as an empty list.
const QList<QVariantMap>& Bundle::stringTables(const QString& table) const
{
    auto it = m_tables.find(table);
    if (it != m_tables.end())
        return it.value();
    QList<QVariantMap> tables;
    for (const QString& language : preferredLocalizations()) {
        const QString path = findFile(QStringLiteral("Strings/%1/%2.plist").arg(language, table));
        if (path.isEmpty())
            continue;
        QString error;
        const QVariant root = PropertyList::fromFile(path, &error);
        if (root.typeId() == QMetaType::QVariantMap)
            tables.append(root.toMap());
        else
            qWarning("The string table %s cannot be read: %s", qPrintable(path), qPrintable(error));
    }
    return m_tables.insert(table, tables).value();
}

QString Bundle::localizedString(
    const QString& key, const QString& value, const QString& table) const
{
    // The fallback works key by key: a key missing from the first language's table is looked for
    // in the next. A value that is not a string counts as missing.
    for (const QVariantMap& strings : stringTables(table.isEmpty() ? kDefaultTable : table)) {
        const QVariant translation = strings.value(key);
        if (translation.typeId() == QMetaType::QString)
            return translation.toString();
    }
    return value.isEmpty() ? key : value;
}

QString Bundle::pathForImageResource(const QString& name) const
{
    if (name.isEmpty())
        return {};
    const QString images = QStringLiteral("Images");
    // A dot in the name need not start an image extension: "logo.v2" is tried as given, then as
    // "logo.v2.png" and so on.
    if (!QFileInfo(name).suffix().isEmpty()) {
        const QString path = pathForResource(name, {}, images);
        if (!path.isEmpty())
            return path;
    }
    for (const char* extension : {"png", "svg", "jpg", "jpeg", "tiff", "tif", "pdf"}) {
        const QString path = pathForResource(name, QLatin1String(extension), images);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

std::optional<QByteArray> Bundle::imageDataForResource(const QString& name) const
{
    return readWhole(pathForImageResource(name));
}
