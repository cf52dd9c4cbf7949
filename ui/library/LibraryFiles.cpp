#include "ui/library/LibraryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

#include <fcntl.h>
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
