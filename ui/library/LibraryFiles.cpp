#include "ui/library/LibraryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LibraryFiles {

bool readSmallFile(const QString& path, QByteArray& out, qint64 maxSize)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxSize || !file.open(QIODevice::ReadOnly))
        return false;
    // The size may change between the check and the read; the buffer follows the size seen.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size() || file.error() != QFileDevice::NoError)
        return false;
    out = std::move(bytes);
    return true;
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
