#pragma once

#include "engine/stream/StreamDevice.h"

class QIODevice;

// The storage of a QLDeviceStream in an open random-access device (a file being read, or the
// temporary file of a save).
class IODeviceStreamDevice : public StreamDevice {
public:
    explicit IODeviceStreamDevice(QIODevice& device);

    int64_t Size() override;
    bool ReadAt(int64_t offset, void* buffer, int32_t count) override;
    bool WriteAt(int64_t offset, const void* buffer, int32_t count) override;
    bool Resize(int64_t size) override;

private:
    QIODevice& fDevice;
};
