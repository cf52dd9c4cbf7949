#include "ui/library/LibraryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LibraryFiles {

namespace {

int openNoFollow(const QString& path, int flags)
{
    if (path.isEmpty())
        return -1;
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool readRegularFile(const QString& path, QByteArray& out, qint64 maxSize)
{
    // A link is refused rather than followed; a pipe is not waited on.
    const int fd = openNoFollow(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxSize
        && st.st_size < std::numeric_limits<qsizetype>::max();
    QByteArray bytes;
    if (read) {
        // The size may change between the check and the read; the buffer follows the size
        // seen, and a file that grew past it is refused.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                read = false;
                break;
            }
            if (n == 0)
                break;
            filled += n;
        }
        read = read && filled <= st.st_size;
        bytes.truncate(filled);
    }
    ::close(fd);
    if (!read)
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace

bool readSmallFile(const QString& path, QByteArray& out, qint64 maxSize)
{
    return readRegularFile(path, out, maxSize);
}

bool readFile(const QString& path, QByteArray& out)
{
    return readRegularFile(path, out, std::numeric_limits<qint64>::max());
}

namespace {
WriteProbe& writeProbe()
{
    static WriteProbe probe;
    return probe;
}
} // namespace

void setWriteProbe(WriteProbe probe)
{
    writeProbe() = std::move(probe);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (writeProbe() && !writeProbe()(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool removeItem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    if (!info.exists())
        return false;
    return QDir(path).removeRecursively();
}

FolderHold::~FolderHold()
{
    release();
}

FolderHold::FolderHold(FolderHold&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FolderHold& FolderHold::operator=(FolderHold&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void FolderHold::release()
{
    // Closing the folder lets its lock go.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FolderHold::isAt(const QString& path) const
{
    struct stat held;
    struct stat named;
    return m_fd >= 0 && fstat(m_fd, &held) == 0
        && lstat(QFile::encodeName(path).constData(), &named) == 0 && S_ISDIR(named.st_mode)
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

FolderHold FolderHold::make(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Between the folder's making and its lock, one who found it may take it for a leftover
    // and remove it: then it is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (::mkdir(name.constData(), 0777) != 0)
            return {};
        FolderHold hold(openNoFollow(path, O_RDONLY | O_DIRECTORY));
        if (!hold.holds())
            continue;
        int locked;
        do
            locked = flock(hold.m_fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // Without locks here, no one can take the folder from this process either.
        if (hold.isAt(path))
            return hold;
    }
    return {};
}

FolderHold FolderHold::takeIfFree(const QString& path)
{
    FolderHold hold(openNoFollow(path, O_RDONLY | O_DIRECTORY));
    if (!hold.holds())
        return {};
    int locked;
    do
        locked = flock(hold.m_fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    // Held by another, or the file system keeps no locks: not free. A folder that took
    // another name meanwhile (an insert that finished) is not the one asked for.
    if (locked != 0 || !hold.isAt(path))
        return {};
    return hold;
}

namespace {
qsizetype extensionDot(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot <= slash + 1 || dot == path.size() - 1)
        return -1;
    return dot;
}
} // namespace

QString pathExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString deletingPathExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

} // namespace LibraryFiles
