#pragma once

#include <cstdint>

// Random-access storage behind a QLDeviceStream, such as an open file. Every call either
// transfers all the bytes asked for or fails.
class StreamDevice {
public:
    virtual ~StreamDevice() = default;

    virtual int64_t Size() = 0;
    virtual bool ReadAt(int64_t offset, void* buffer, int32_t count) = 0;
    virtual bool WriteAt(int64_t offset, const void* buffer, int32_t count) = 0;
    // Cuts or extends (with zeros) the storage to the size.
    virtual bool Resize(int64_t size) = 0;
};
