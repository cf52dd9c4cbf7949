/*
 * Makes, finds and removes autosaved copies, and tells those in use from abandoned ones by an
 * flock on a companion file. create() picks and locks a new name but leaves writing the copy to
 * the caller; claim() locks an existing copy, and unclaimed() runs it over the folder, clearing
 * stray lock files on the way. The open descriptor is the hold: once it is closed, another program
 * can take the copy.
 */
#include "platform/appkit/AutosavedCopy.h"

#include "platform/foundation/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The copies' own names: a random identifier and the document's extension.
bool isCopyName(const QString& name)
{
    // A lock file's name doesn't match, as its ".lock" adds a second dot.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}\\.[A-Za-z0-9]{1,16}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

AutosavedCopy::AutosavedCopy(QString path, int lock)
    : path_(std::move(path))
    , lock_(lock)
{
}

// Ends the hold but leaves both files, so a copy that wasn't removed turns up in unclaimed()
// again.
AutosavedCopy::~AutosavedCopy()
{
    if (lock_ >= 0)
        ::close(lock_);
}

QString AutosavedCopy::folder()
{
    return QDir(Locations::userDataFolder()).filePath(QStringLiteral("Autosave"));
}

QString AutosavedCopy::lockPath(const QString& copy)
{
    return copy + QStringLiteral(".lock");
}

int AutosavedCopy::takeLock(const QString& copy, bool create)
{
    const QByteArray path = QFile::encodeName(lockPath(copy));
    // A new copy insists on a new lock file (O_EXCL); a claim also accepts a missing one and makes
    // it. O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock,
    // and O_NOFOLLOW refuses a symbolic link in the file's place.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : O_CREAT);
    const int fd = ::open(path.constData(), flags, 0600);
    if (fd < 0)
        return -1;
    // A lock on the open file, not on the process: it goes with the program however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::unique_ptr<AutosavedCopy> AutosavedCopy::create(const QString& extension, QString* reason)
{
    const QString place = folder();
    if (!QDir().mkpath(place)) {
        if (reason)
            *reason = QStringLiteral("The folder \"%1\" couldn't be made.").arg(place);
        return nullptr;
    }
    // The copies are the user's own.
    QFile::setPermissions(
        place, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Id128 gives 32 hex digits without braces or dashes, as isCopyName() demands. The extension
    // must fit its pattern too, 1 to 16 letters or digits, or claim() will refuse the copy later.
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.')
        + (extension.isEmpty() ? QStringLiteral("data") : extension);
    const QString path = QDir(place).filePath(name);
    const int lock = takeLock(path, true);
    if (lock < 0) {
        if (reason)
            *reason = QString::fromLocal8Bit(strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<AutosavedCopy>(new AutosavedCopy(path, lock));
}

std::unique_ptr<AutosavedCopy> AutosavedCopy::claim(const QString& path)
{
    // Keeps other files from being held here and then deleted by remove().
    if (!isCopyName(QFileInfo(path).fileName()))
        return nullptr;
    const int lock = takeLock(path, false);
    if (lock < 0)
        return nullptr;
    // Its holder may have removed it just before letting the lock go.
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink()) {
        ::close(lock);
        // If the copy is gone, its lock file stays behind for a later unclaimed() to clear.
        return nullptr;
    }
    return std::unique_ptr<AutosavedCopy>(new AutosavedCopy(path, lock));
}

std::vector<std::unique_ptr<AutosavedCopy>> AutosavedCopy::unclaimed()
{
    QFileInfoList entries = QDir(folder()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    std::vector<std::unique_ptr<AutosavedCopy>> copies;
    const QString lockSuffix = QStringLiteral(".lock");
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!entry.isSymLink() && name.endsWith(lockSuffix)) {
            // A lock that no one holds whose copy is gone is a leftover.
            const QString copy = entry.absoluteFilePath().chopped(lockSuffix.size());
            if (isCopyName(QFileInfo(copy).fileName()) && !QFileInfo::exists(copy)) {
                // A document fresh from create() also has a lock file and no copy yet; its hold
                // makes this attempt fail and so protects the file.
                const int lock = takeLock(copy, false);
                if (lock >= 0) {
                    ::unlink(QFile::encodeName(entry.absoluteFilePath()).constData());
                    ::close(lock);
                }
            }
            continue;
        }
        if (entry.isSymLink() || !isCopyName(name))
            continue;
        // Copies held by this same program are skipped too, since flock conflicts between separate
        // opens even within one process.
        if (std::unique_ptr<AutosavedCopy> held = claim(entry.absoluteFilePath()))
            copies.push_back(std::move(held));
    }
    return copies;
}

// Both files go while the lock is still held, so no one can claim the copy halfway. A second call
// finds an empty path and does nothing.
void AutosavedCopy::remove()
{
    if (path_.isEmpty())
        return;
    QFile::remove(path_);
    ::unlink(QFile::encodeName(lockPath(path_)).constData());
    if (lock_ >= 0)
        ::close(lock_);
    // Keeps the destructor from closing a descriptor number that may belong to another file by
    // then.
    lock_ = -1;
    path_.clear();
}
