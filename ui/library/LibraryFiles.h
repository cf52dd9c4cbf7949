#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Small files of library packages, which may come from shared folders.
namespace LibraryFiles {

// Name files and properties lists larger than this count as unreadable.
constexpr qint64 kMaxSmallFileSize = qint64(1) << 20;

// Reads a whole regular file of at most maxSize bytes, never through a link; false when it
// is missing, a link, not a regular file, larger, or cannot be read.
bool readSmallFile(const QString& path, QByteArray& out, qint64 maxSize = kMaxSmallFileSize);
// The same for a file of any size.
bool readFile(const QString& path, QByteArray& out);

// Writes the bytes in place; false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
// Lets a test fail writes: the probe sees each path before it is written, and false fails
// that write. None writes everything.
using WriteProbe = std::function<bool(const QString& path)>;
void setWriteProbe(WriteProbe probe);

// Removes a file, a link or a folder with everything in it; false when nothing was there or
// it could not be removed.
bool removeItem(const QString& path);

// A path's extension: what follows the last dot of its last component (empty when none).
QString pathExtension(const QString& path);
// The path without that extension and its dot.
QString deletingPathExtension(const QString& path);

} // namespace LibraryFiles
