/*
 * Keeps earlier states of documents as files, in one folder per document named by a hash of its
 * path. keep() adds a version unless the newest one already has the same contents, then trims that
 * folder and calls prune() for all of them. follow() moves versions along when a document changes
 * its path, and forget() drops one. The file names carry the time, and a note in each folder names
 * the document, which prune() needs to tell whether it still exists.
 */
#include "platform/appkit/DocumentVersions.h"

#include "platform/appkit/WritebackSaveFile.h"
#include "platform/foundation/Locations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace DocumentVersions {

namespace {

// Always 19 characters with the largest unit first, so sorting by name is sorting by time.
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
// Does not match the pattern in versionsIn(), so the note is not taken for a version.
const QString kOriginalName = QStringLiteral("Original.txt");
constexpr qint64 kChunk = 1 << 20;

QString canonical(const QString& file)
{
    const QFileInfo info(file);
    const QString path = info.canonicalFilePath();
    // Links are resolved while the file exists, so different routes to it share one folder. For a
    // missing file the canonical path is empty and the absolute path stands in.
    return path.isEmpty() ? info.absoluteFilePath() : path;
}

QString folderFor(const QString& file)
{
    // SHA-1 in hex gives 40 characters for a path of any length; prune() recognises the folders by
    // that form.
    const QByteArray hash
        = QCryptographicHash::hash(canonical(file).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder()).filePath(QString::fromLatin1(hash));
}

// The versions in a folder, oldest first.
QFileInfoList versionsIn(const QString& path)
{
    // Accepts a stamp with an optional plain extension. Other files in the folder are neither
    // counted nor removed as versions.
    static const QRegularExpression name(
        QStringLiteral("^\\d{8}-\\d{6}-\\d{3}(\\.[A-Za-z0-9]{1,16})?$"));
    QFileInfoList versions;
    const QFileInfoList entries
        = QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (name.match(entry.fileName()).hasMatch())
            versions.append(entry);
    }
    return versions;
}

Version versionOf(const QFileInfo& info)
{
    QDateTime kept = QDateTime::fromString(info.fileName().left(19), kStampFormat);
    // The parsed time is taken as local, though the stamp was written in UTC. This keeps the
    // digits and changes only the zone; at two hours ahead of UTC, the time would otherwise be two
    // hours early.
    if (kept.isValid())
        kept.setTimeZone(QTimeZone::utc());
    else
        kept = info.lastModified();
    return {info.absoluteFilePath(), kept};
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    // A file that cannot be opened counts as different, so keep() makes a new version rather than
    // relying on the old one.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)
        || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(kChunk) != second.read(kChunk))
            return false;
    }
    return true;
}

QString extensionOf(const QString& file)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    const QString suffix = QFileInfo(file).suffix();
    // An unusual suffix is dropped. With it the name would fail the pattern in versionsIn(), and
    // the version would not be found or trimmed.
    return plain.match(suffix).hasMatch() ? QLatin1Char('.') + suffix : QString();
}

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

bool copyInto(const QString& from, const QString& to, QString* reason)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(reason, source.errorString());
    WritebackSaveFile target(to);
    // A copy that breaks off must not leave a partial file under a version's name, as it would be
    // listed like a whole one.
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly))
        return fail(reason, target.errorString());
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        // A failed read gives an empty chunk, and writing 0 bytes matches its size of 0, so the
        // source's error has to be tested as well.
        if (source.error() != QFileDevice::NoError || target.write(chunk) != chunk.size()) {
            const QString text = source.error() != QFileDevice::NoError ? source.errorString()
                                                                        : target.errorString();
            target.cancelWriting();
            return fail(reason, text);
        }
    }
    if (!target.commit())
        return fail(reason, target.errorString());
    // The copy keeps the time its contents were saved.
    QFile copy(to);
    // A failure here loses only the time; the version still counts as kept.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// Removes a version; a large one's blocks are freed on another thread.
void removeVersion(const QString& path)
{
    // Constructed before the file is removed and destroyed after it, so the order of these two
    // lines matters.
    const ReplacedFileRelease release(path);
    QFile::remove(path);
}

// Whether two paths name one file.
bool sameFile(const QString& a, const QString& b)
{
    struct stat first, second;
    // Device and inode together identify a file. If either path cannot be examined, the answer is
    // false.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// How many names the file has; 0 when it cannot be told.
nlink_t linkCount(const QString& file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_nlink : 0;
}

} // namespace

QString folder()
{
    return QDir(Locations::userDataFolder()).filePath(QStringLiteral("Versions"));
}

std::optional<Version> newest(const QString& file)
{
    const QFileInfoList versions = versionsIn(folderFor(file));
    if (versions.isEmpty())
        return std::nullopt;
    return versionOf(versions.back());
}

std::optional<Version> keep(const QString& file, QString* reason, Keeping keeping)
{
    if (!QFileInfo(file).isFile()) {
        fail(reason, QStringLiteral("The file does not exist."));
        return std::nullopt;
    }
    const std::optional<Version> last = newest(file);
    // The inode test spares reading the bytes when the newest version is a link to a file that has
    // not been replaced since.
    if (last && (sameFile(last->path, file) || sameBytes(last->path, file))) {
        Version same = *last;
        // Tells forget() that this call created nothing, so undoing it does not delete an older
        // version.
        same.made = false;
        return same;
    }
    const QString path = folderFor(file);
    if (!QDir().mkpath(path)) {
        fail(reason, QStringLiteral("The folder \"%1\" could not be made.").arg(path));
        return std::nullopt;
    }
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString original = QDir(path).filePath(kOriginalName);
    // Written only once. If that fails, the version is still kept, and prune() will not treat the
    // document as gone.
    if (!QFileInfo::exists(original)) {
        QFile note(original);
        if (note.open(QIODevice::WriteOnly))
            note.write(canonical(file).toUtf8() + '\n');
    }
    // Names sort by the time they were kept; a name already taken moves on a millisecond.
    const QString extension = extensionOf(file);
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    // Covers a clock that was set back. If the last version was kept at 10:00:00.500 and the clock
    // says 10:00:00.200, the new one gets 10:00:00.501 and still sorts as the newest.
    if (last && last->kept.isValid() && stamp <= last->kept)
        stamp = last->kept.addMSecs(1);
    QString name = stamp.toString(kStampFormat) + extension;
    while (QFileInfo::exists(QDir(path).filePath(name))) {
        stamp = stamp.addMSecs(1);
        name = stamp.toString(kStampFormat) + extension;
    }
    const QString target = QDir(path).filePath(name);
    Version version;
    // A file about to be replaced gives its own bytes a second name, where the folder is on
    // its volume and no other name can write them in place later; else they are copied.
    if (keeping == Keeping::LinkBeforeReplacing && linkCount(file) == 1
        && ::link(QFile::encodeName(canonical(file)).constData(),
               QFile::encodeName(target).constData())
            == 0) {
        // The version is now the document's own inode. The caller must replace the document with a
        // new file; writing into it in place would change the version too.
        version.linked = true;
    } else if (!copyInto(file, target, reason)) {
        // Also reached when linking was tried and failed, for instance across volumes, so only a
        // failed copy ends the attempt.
        return std::nullopt;
    }
    // Only the newest few stay.
    QFileInfoList versions = versionsIn(path);
    // The list runs from oldest to newest, and the version just made has the latest stamp, so it
    // goes last.
    while (versions.size() > keptPerFile)
        removeVersion(versions.takeFirst().absoluteFilePath());
    prune(file);
    const Version kept = versionOf(QFileInfo(target));
    version.path = kept.path;
    version.kept = kept.kept;
    version.made = true;
    return version;
}

void forget(const Version& version)
{
    // A version that was already there when keep() ran is left alone.
    if (version.made)
        forget(version.path);
}

void forget(const QString& path)
{
    if (!path.isEmpty())
        removeVersion(path);
}

void follow(const QString& from, const QString& to, const std::vector<QString*>& versionPaths)
{
    const QString old = folderFor(from);
    const QString now = folderFor(to);
    const QFileInfo oldInfo(old);
    if (old == now || !oldInfo.isDir() || oldInfo.isSymLink())
        return;
    QDir().mkpath(now);
    // Versions keep their names; one whose name is taken there stays behind with the folder.
    for (const QFileInfo& version : versionsIn(old)) {
        if (version.isSymLink())
            continue;
        const QString target = QDir(now).filePath(version.fileName());
        // rename() would silently replace an existing file, hence the test before it.
        if (QFileInfo::exists(target)
            || ::rename(QFile::encodeName(version.absoluteFilePath()).constData(),
                   QFile::encodeName(target).constData())
                != 0)
            continue;
        // Paths that the caller holds are rewritten in place, so they still lead to the moved
        // versions. A version that stayed behind keeps its old path.
        for (QString* path : versionPaths) {
            if (path && *path == version.absoluteFilePath())
                *path = target;
        }
    }
    QFile note(QDir(now).filePath(kOriginalName));
    // The note must name the new path. With the old one, prune() would find no such document and
    // delete the versions just moved.
    if (!QFileInfo(note.fileName()).isSymLink() && note.open(QIODevice::WriteOnly))
        note.write(canonical(to).toUtf8() + '\n');
    if (versionsIn(old).isEmpty()) {
        QFile::remove(QDir(old).filePath(kOriginalName));
        // rmdir() removes only an empty folder, so one with other files in it remains.
        QDir().rmdir(old);
    }
}

void prune(const QString& current)
{
    static const QRegularExpression hashName(QStringLiteral("^[0-9a-f]{40}$"));
    // Empty when there is no current document; no folder path equals that, so nothing is
    // protected.
    const QString keptFolder = current.isEmpty() ? QString() : folderFor(current);
    struct Entry {
        QFileInfo info;
        QDateTime kept;
        bool protectedNewest = false;
    };
    std::vector<Entry> entries;
    // Only folders of ours, never through a link.
    const QFileInfoList folders = QDir(folder()).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& each : folders) {
        if (each.isSymLink() || !hashName.match(each.fileName()).hasMatch())
            continue;
        const QString path = each.absoluteFilePath();
        QFileInfoList versions = versionsIn(path);
        QFile note(QDir(path).filePath(kOriginalName));
        QString original;
        if (!QFileInfo(note.fileName()).isSymLink() && note.open(QIODevice::ReadOnly))
            original = QString::fromUtf8(note.readLine(4096)).trimmed();
        note.close();
        // A folder without a readable note is not judged, and the current document's folder stays
        // even if its file is missing at the moment.
        if (!original.isEmpty() && !QFileInfo::exists(original) && path != keptFolder) {
            // The drawing is gone: so are its versions.
            for (const QFileInfo& version : versions) {
                if (!version.isSymLink())
                    removeVersion(version.absoluteFilePath());
            }
            QFile::remove(note.fileName());
            QDir().rmdir(path);
            continue;
        }
        for (int i = 0; i < versions.size(); ++i) {
            if (versions[i].isSymLink())
                continue;
            // The versions run from oldest to newest, so the last index is the one to protect, and
            // only in the current document's folder.
            const bool newest = i == versions.size() - 1 && path == keptFolder;
            entries.push_back({versions[i], versionOf(versions[i]).kept, newest});
        }
    }
    // Newest first across all documents, so the space is given to recent versions before older
    // ones.
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.kept > b.kept; });
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-keptDays);
    qint64 total = 0;
    for (const Entry& entry : entries) {
        const qint64 size = entry.info.size();
        // With a limit of 100 and sizes 60, 50 and 30 from the newest on, 60 stays, 50 would make
        // 110 and goes, and 30 makes 90 and stays. A smaller, older version can thus outlive a
        // larger, newer one. The protected version is exempt from both limits.
        if (!entry.protectedNewest && (total + size > keptBytes || entry.kept < oldest)) {
            removeVersion(entry.info.absoluteFilePath());
            continue;
        }
        // Only versions that stay add to the total. The protected one counts too, and may use up
        // the space by itself.
        total += size;
    }
}

} // namespace DocumentVersions
