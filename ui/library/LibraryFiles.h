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

// A folder held by one process against the others: an insert holds the folder it builds an
// item in for as long as it writes there, and a folder is removed as the leftover of an
// insert that never finished only by one who could take it. The hold goes with the process.
class FolderHold {
public:
    FolderHold() = default;
    ~FolderHold();
    FolderHold(FolderHold&& other) noexcept;
    FolderHold& operator=(FolderHold&& other) noexcept;
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Makes the folder and holds it; not held when it exists already or cannot be made.
    // Where the file system keeps no locks, the folder made is held for this process alone.
    static FolderHold make(const QString& path);
    // Holds a folder that exists when no one else holds it, without waiting.
    static FolderHold takeIfFree(const QString& path);

    bool holds() const { return m_fd >= 0; }
    // Whether the path still names the folder held.
    bool isAt(const QString& path) const;
    void release();

private:
    explicit FolderHold(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};

// A path's extension: what follows the last dot of its last component (empty when none).
QString pathExtension(const QString& path);
// The path without that extension and its dot.
QString deletingPathExtension(const QString& path);

} // namespace LibraryFiles
