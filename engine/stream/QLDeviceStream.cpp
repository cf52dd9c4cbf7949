/*
 * Puts one memory window between the stream and its device, shared by reads and writes, so that
 * small items seldom reach the device. The window holds fWindowLength bytes from fWindowStart; a
 * write marks it dirty, and FlushWindow sends it out before the window moves, the device is
 * resized or a large block bypasses it. The first device failure sets fFailed, which is not
 * cleared again, and later transfers are then refused.
 */
#include "engine/stream/QLDeviceStream.h"

#include "engine/geometry/LException.h"
#include "engine/stream/StreamDevice.h"

#include <algorithm>
#include <cstring>

QLDeviceStream::QLDeviceStream(StreamDevice* device, int32_t windowBytes)
    : fDevice(device)
    , fWindowCapacity(std::max(windowBytes, 64))
{
    fWindow.reset(new char[size_t(fWindowCapacity)]);
    const int64_t size = fDevice ? fDevice->Size() : -1;
    // Positions are 32-bit, so a larger device cannot be addressed. A null device counts as size
    // -1 and ends here too; the methods test fFailed before they use fDevice.
    if (size < 0 || size > INT32_MAX) {
        fFailed = true;
        return;
    }
    fLength = int32_t(size);
}

QLDeviceStream::~QLDeviceStream()
{
    // A failure cannot be reported from here; a caller who needs the result calls Flush first.
    FlushWindow();
}

bool QLDeviceStream::FlushWindow()
{
    if (!fDirty)
        return !fFailed;
    // Cleared before the write, so a failed window is not tried again.
    fDirty = false;
    if (fFailed || !fDevice->WriteAt(fWindowStart, fWindow.get(), fWindowLength)) {
        fFailed = true;
        return false;
    }
    return true;
}

int32_t QLDeviceStream::Flush()
{
    return FlushWindow() ? 0 : kErrWriteError;
}

void QLDeviceStream::SetLength(int32_t length)
{
    if (length < 0)
        LException::Throw(kErrParam);
    // Pending bytes go out before the resize; written after a shrink, they could land beyond the
    // new end.
    if (!FlushWindow() || !fDevice->Resize(length)) {
        fFailed = true;
        LException::Throw(kErrWriteError);
    }
    // A window of 64 bytes from 100 keeps 20 when the length becomes 120, and none when it becomes
    // 80.
    if (fWindowStart + fWindowLength > length)
        fWindowLength = int32_t(std::max<int64_t>(0, length - fWindowStart));
    LStream::SetLength(length);
}

bool QLDeviceStream::FillWindowAtMarker()
{
    if (!FlushWindow())
        return false;
    const int32_t count = std::min(fWindowCapacity, fLength - fMarker);
    fWindowStart = fMarker;
    // Emptied before the read, so that a failed read leaves no bytes passing as valid.
    fWindowLength = 0;
    if (count > 0 && !fDevice->ReadAt(fMarker, fWindow.get(), count)) {
        fFailed = true;
        return false;
    }
    fWindowLength = count;
    return true;
}

const char* QLDeviceStream::ReadInPlace(int32_t count)
{
    if (fFailed || count < 0 || int64_t(fMarker) + count > fLength || count > fWindowCapacity)
        return nullptr;
    // The run must lie in the window as a whole; if only part of it does, the window is refilled
    // from the marker.
    if (fMarker < fWindowStart || fMarker + int64_t(count) > fWindowStart + fWindowLength) {
        if (!FillWindowAtMarker())
            return nullptr;
    }
    const char* at = fWindow.get() + (fMarker - fWindowStart);
    fMarker += count;
    // The pointer leads into the window, so its bytes last only until a later call refills or
    // moves it.
    return at;
}

int32_t QLDeviceStream::GetBytes(void* buffer, int32_t& count)
{
    int32_t result = 0;
    count = std::max(count, 0);
    if (int64_t(fMarker) + count > fLength) {
        // A read past the end delivers what is left and still returns the error: 30 bytes wanted
        // at 90 of 100 give 10.
        count = fLength - fMarker;
        result = kErrReadError;
    }
    auto* out = static_cast<char*>(buffer);
    int32_t done = 0;
    // With a 64-byte window holding 10 bytes at the marker, a read of 100 copies those 10, then
    // takes the other 90 straight from the device.
    while (done < count) {
        if (fFailed) {
            result = kErrReadError;
            break;
        }
        const int32_t left = count - done;
        if (fMarker >= fWindowStart && fMarker < fWindowStart + fWindowLength) {
            const int32_t n
                = int32_t(std::min<int64_t>(left, fWindowStart + fWindowLength - fMarker));
            std::memcpy(out + done, fWindow.get() + (fMarker - fWindowStart), size_t(n));
            done += n;
            fMarker += n;
        } else if (left >= fWindowCapacity) {
            // A large block goes straight from the device.
            if (!FlushWindow() || !fDevice->ReadAt(fMarker, out + done, left)) {
                fFailed = true;
                // The test at the top of the loop then ends it with the error, and count reports
                // the bytes already delivered.
                continue;
            }
            done += left;
            fMarker += left;
        } else if (!FillWindowAtMarker()) {
            continue;
        }
    }
    count = done;
    return result;
}

char* QLDeviceStream::WindowRoomAtMarker(int32_t count)
{
    // The marker may stand right at the window's end, which lets consecutive writes gather in one
    // window. Further on it would leave a gap of unset bytes that a flush would write.
    const bool inside = fMarker >= fWindowStart && fMarker <= fWindowStart + fWindowLength
        && fMarker + int64_t(count) <= fWindowStart + fWindowCapacity;
    if (!inside) {
        if (!FlushWindow())
            return nullptr;
        // Nothing is read from the device: the new window covers only bytes the caller is about to
        // fill.
        fWindowStart = fMarker;
        fWindowLength = 0;
    }
    char* at = fWindow.get() + (fMarker - fWindowStart);
    // Overwriting the middle of the window must not shorten it, hence the maximum.
    fWindowLength
        = int32_t(std::max<int64_t>(fWindowLength, fMarker + int64_t(count) - fWindowStart));
    // Set before the caller has filled the room, so the bytes must be in place before another call
    // on the stream can flush them.
    fDirty = true;
    fMarker += count;
    fLength = std::max(fLength, fMarker);
    return at;
}

char* QLDeviceStream::WriteInPlace(int32_t count)
{
    if (fFailed || count < 0 || count > fWindowCapacity || int64_t(fMarker) + count > INT32_MAX)
        return nullptr;
    return WindowRoomAtMarker(count);
}

int32_t QLDeviceStream::PutBytes(const void* buffer, int32_t& count)
{
    count = std::max(count, 0);
    if (fFailed) {
        count = 0;
        return kErrWriteError;
    }
    if (int64_t(fMarker) + count > INT32_MAX) {
        // Unlike a read past the end, a write that would overflow the position transfers nothing.
        count = 0;
        return kErrWriteError;
    }
    const auto* in = static_cast<const char*>(buffer);
    if (count >= fWindowCapacity) {
        // A large block goes straight to the device, after what is pending before it.
        if (!FlushWindow() || !fDevice->WriteAt(fMarker, in, count)) {
            fFailed = true;
            count = 0;
            return kErrWriteError;
        }
        if (fMarker < fWindowStart + fWindowLength && fMarker + int64_t(count) > fWindowStart) {
            // The flush above has already saved the window, so dropping it loses nothing. A block
            // that merely touches either end leaves it valid.
            fWindowLength = 0; // the window's copy is stale now
            fWindowStart = 0;
        }
        fMarker += count;
        fLength = std::max(fLength, fMarker);
        return 0;
    }
    // The count is below the capacity here, so it fits in an emptied window and null can only mean
    // a failed flush.
    char* room = WindowRoomAtMarker(count);
    if (!room) {
        count = 0;
        return kErrWriteError;
    }
    std::memcpy(room, in, size_t(count));
    return 0;
}
