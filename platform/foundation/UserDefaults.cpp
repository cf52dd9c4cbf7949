/*
 * Holds settings as a map in memory and, when it has a path, writes the whole map to a property
 * list file at each change. The constructor loads the file. Typed getters read through
 * objectForKey and convert without altering what is stored; setters go through setObject, which
 * normalizes, compares and calls changed. synchronize writes only while m_dirty is set, which is
 * how a failed write gets another try. Failures leave their text in m_lastError.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <cmath>

namespace {

std::unique_ptr<UserDefaults>& standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

// A string's number, for typed reads of a string value: an integer, or else a real.
bool numberFromString(const QString& text, double* real, qint64* integer)
{
    // The integer is tried first because a double holds whole numbers exactly only up to 2^53.
    // "42" gives 42 in both results, "2.5" goes on to the real branch, and "12abc" fails and
    // leaves both untouched.
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 i = trimmed.toLongLong(&ok);
    if (ok) {
        *integer = i;
        *real = double(i);
        return true;
    }
    const double d = QLocale::c().toDouble(trimmed, &ok);
    // The finite check turns away "inf" and "nan", as well as numbers too large for a double.
    if (ok && std::isfinite(d)) {
        *real = d;
        *integer = PropertyList::integerValue(QVariant(d));
        return true;
    }
    return false;
}

} // namespace

UserDefaults::UserDefaults() = default;

UserDefaults::UserDefaults(const QString& filePath)
    : m_filePath(filePath)
{
    QFile file(filePath);
    // A missing file is the normal first start: no values and no error.
    if (!file.exists())
        return;
    QString error;
    QVariant root;
    if (file.open(QIODevice::ReadOnly))
        root = PropertyList::fromData(file.readAll(), &error);
    else
        error = file.errorString();
    if (root.typeId() == QMetaType::QVariantMap) {
        m_values = root.toMap();
        return;
    }
    // No error text at this point means that the file was parsed but its root is something else,
    // such as an array.
    if (error.isEmpty())
        error = QStringLiteral("The root of the property list is not a dictionary.");
    m_lastError = QStringLiteral("The defaults file %1 cannot be read: %2").arg(filePath, error);
    // The values start empty, so the first write would destroy the unreadable file; this flag
    // makes write move it aside. A file that cannot be opened is treated the same way.
    m_damagedFileToKeep = true;
    qWarning("%s", qPrintable(m_lastError));
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standardUserDefaults()
{
    auto& instance = standardInstance();
    // Made on first use, and again after setStandardUserDefaults was given null.
    if (!instance)
        instance = std::make_unique<UserDefaults>(standardFilePath());
    return *instance;
}

void UserDefaults::setStandardUserDefaults(std::unique_ptr<UserDefaults> defaults)
{
    // Destroys the former instance, so references obtained from standardUserDefaults before this
    // must not be used afterwards.
    standardInstance() = std::move(defaults);
}

QString UserDefaults::standardFilePath()
{
    // The environment variable, when not empty, replaces the whole path, file name included.
    const QString overridden = qEnvironmentVariable("QUILLON_DEFAULTS");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillon/defaults.plist");
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    return m_values.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Words other than these two, such as "no", are not numbers either and come out false; "1"
        // is true and "0" false through the number below.
        if (text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        double real = 0;
        qint64 integer = 0;
        return numberFromString(text, &real, &integer) && integer != 0;
    }
    return PropertyList::boolValue(value);
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString) {
        double real = 0;
        qint64 integer = 0;
        return numberFromString(value.toString(), &real, &integer) ? integer : 0;
    }
    return PropertyList::integerValue(value);
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString) {
        double real = 0;
        qint64 integer = 0;
        return numberFromString(value.toString(), &real, &integer) ? real : 0.0;
    }
    return PropertyList::doubleValue(value);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // The shortest digits that read back as the same double, so 0.1 gives "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return {};
    }
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QStringList UserDefaults::stringArrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList list = value.toList();
    QStringList strings;
    strings.reserve(list.size());
    for (const QVariant& item : list) {
        // All or nothing: one element that is not a string makes the whole result empty, so
        // callers do not get a list with gaps.
        if (item.typeId() != QMetaType::QString)
            return {};
        strings.append(item.toString());
    }
    return strings;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// True means that the value is held in memory, not that it reached the file. A failed write shows
// in m_lastError and leaves m_dirty set.
bool UserDefaults::setObject(const QVariant& value, const QString& forKey)
{
    // An invalid value is a request to remove the key.
    if (!value.isValid()) {
        removeObjectForKey(forKey);
        return true;
    }
    QVariant stored = PropertyList::normalized(value);
    if (!stored.isValid()) {
        m_lastError = QStringLiteral("The value for \"%1\" cannot be stored in a property list.")
                          .arg(forKey);
        return false;
    }
    auto it = m_values.find(forKey);
    // Compared in normalized form, the form the map holds, so setting the same value again does
    // not rewrite the file.
    if (it != m_values.end() && it.value() == stored)
        return true;
    m_values.insert(forKey, std::move(stored));
    changed();
    return true;
}

void UserDefaults::setBool(bool value, const QString& forKey)
{
    setObject(QVariant(value), forKey);
}

void UserDefaults::setInteger(qint64 value, const QString& forKey)
{
    setObject(QVariant(qlonglong(value)), forKey);
}

void UserDefaults::setDouble(double value, const QString& forKey)
{
    setObject(QVariant(value), forKey);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    // Removing a key that is not there writes nothing.
    if (m_values.remove(key) > 0)
        changed();
}

bool UserDefaults::synchronize()
{
    if (m_filePath.isEmpty() || !m_dirty)
        return true;
    return write();
}

void UserDefaults::changed()
{
    // Without a path the values live in memory only, and synchronize reports success.
    if (m_filePath.isEmpty())
        return;
    m_dirty = true;
    write();
}

// Each early return leaves m_dirty set and the reason in m_lastError. The steps run from harmless
// to final: serialize, make the folder, fill a temporary file, move a damaged file aside, commit.
bool UserDefaults::write()
{
    QString error;
    const QByteArray xml = PropertyList::toXml(m_values, &error);
    // Empty output is the sign of failure, since even an empty dictionary has its XML frame.
    if (xml.isEmpty()) {
        m_lastError = error;
        return false;
    }
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        m_lastError = QStringLiteral("The folder %1 cannot be made.").arg(info.absolutePath());
        return false;
    }
    // QSaveFile writes beside the target and takes its place only at commit, so a failure before
    // that leaves the old file whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
        m_lastError = QStringLiteral("The defaults file %1 cannot be written: %2")
                          .arg(m_filePath, file.errorString());
        file.cancelWriting();
        return false;
    }
    // Done once the new content is written but before the commit, which would replace the damaged
    // file.
    if (m_damagedFileToKeep) {
        // Keep what could not be read; it is replaced only by the next damaged file.
        const QString aside = m_filePath + QStringLiteral(".damaged");
        // QFile::rename does not overwrite, so an older copy has to go first.
        QFile::remove(aside);
        // A failed rename matters only if the damaged file is still there; if it has vanished,
        // there is nothing to keep.
        if (!QFile::rename(m_filePath, aside) && QFile::exists(m_filePath)) {
            m_lastError = QStringLiteral("The damaged defaults file %1 cannot be moved aside.")
                              .arg(m_filePath);
            file.cancelWriting();
            return false;
        }
        // Cleared before the commit: should that fail, a retry through this block would delete the
        // copy just kept.
        m_damagedFileToKeep = false;
    }
    if (!file.commit()) {
        m_lastError = QStringLiteral("The defaults file %1 cannot be written: %2")
                          .arg(m_filePath, file.errorString());
        return false;
    }
    m_dirty = false;
    // A good write also clears an older message, including the one from a failed load.
    m_lastError.clear();
    return true;
}
