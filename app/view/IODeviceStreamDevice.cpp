/*
 * Adapts a borrowed, open QIODevice to offset-based storage, seeking only when the device is not
 * already at the offset. A transfer counts as done only when the full count has moved.
 */
#include "app/view/IODeviceStreamDevice.h"

#include <QFileDevice>
#include <QIODevice>

IODeviceStreamDevice::IODeviceStreamDevice(QIODevice& device)
    : fDevice(device)
{
}

int64_t IODeviceStreamDevice::Size()
{
    return fDevice.size();
}

bool IODeviceStreamDevice::ReadAt(int64_t offset, void* buffer, int32_t count)
{
    if (fDevice.pos() != offset && !fDevice.seek(offset))
        return false;
    auto* out = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        // One read may deliver less than asked: with 100 wanted and 60 delivered, the next turn
        // asks for 40.
        const qint64 n = fDevice.read(out + done, count - done);
        if (n <= 0)
            return false; // an error, or the file ends before its size said
        done += n;
    }
    return true;
}

bool IODeviceStreamDevice::WriteAt(int64_t offset, const void* buffer, int32_t count)
{
    if (fDevice.pos() != offset && !fDevice.seek(offset))
        return false;
    return fDevice.write(static_cast<const char*>(buffer), count) == count;
}

bool IODeviceStreamDevice::Resize(int64_t size)
{
    if (fDevice.size() == size)
        return true;
    // Only file devices can change length; others succeed just when the size already matches.
    auto* file = qobject_cast<QFileDevice*>(&fDevice);
    return file && file->resize(size);
}
