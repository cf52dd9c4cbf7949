#include "platform/appkit/WritebackSaveFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>

qint64 WritebackSaveFile::writeData(const char* data, qint64 len)
{
    const qint64 written = QSaveFile::writeData(data, len);
    if (written <= 0)
        return written;
    unsent_ += written;
    if (unsent_ >= kWritebackBytes) {
        unsent_ = 0;
#ifdef __linux__
        // Only a hint: a failure here leaves the writing to the sync.
        if (flush() && handle() >= 0)
            (void)::sync_file_range(handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }
    return written;
}

ReplacedFileRelease::ReplacedFileRelease(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st;
    // Only a plain file that nobody else holds through another name is worth the thread.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ReplacedFileRelease::~ReplacedFileRelease()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}
