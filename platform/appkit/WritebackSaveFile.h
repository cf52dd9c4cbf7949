#pragma once

#include <QSaveFile>

// A save file that has the system start writing its contents to the disk while they are
// still being written, a few megabytes at a time, so that the sync of commit() waits only
// for the last of them. The bytes, the sync and the rename are QSaveFile's own.
class WritebackSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    // How many bytes are written between two starts of the disk's writing.
    static constexpr qint64 kWritebackBytes = qint64(8) << 20;

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    qint64 unsent_ = 0;
};

// Holds the file at a path while a save replaces it, and lets it go on another thread: the
// system frees a large file's blocks when its last name and handle are gone, which takes as
// long as the rename that drops the name would otherwise.
class ReplacedFileRelease {
public:
    explicit ReplacedFileRelease(const QString& path);
    // Closes the file on another thread (on this one when none can be started).
    ~ReplacedFileRelease();

    ReplacedFileRelease(const ReplacedFileRelease&) = delete;
    ReplacedFileRelease& operator=(const ReplacedFileRelease&) = delete;

private:
    int fd_ = -1;
};
