#pragma once

#include "engine/stream/LStream.h"

#include <memory>

class StreamDevice;

// An LStream over a device, such as a file, that holds only one bounded window of the bytes
// in memory: reading fills the window from the device, writing collects in it and goes to
// the device when the window moves or on Flush. A failure of the device is kept: every later
// transfer fails too (-19 reading, -20 writing), and HasFailed tells it.
class QLDeviceStream : public LStream {
public:
    static constexpr int32_t kDefaultWindowBytes = 1 << 20;

    // The length is the device's size; a device larger than a stream can address is failed.
    explicit QLDeviceStream(StreamDevice* device, int32_t windowBytes = kDefaultWindowBytes);
    // Flushes what is still pending; a failure there is lost, so writers call Flush first.
    ~QLDeviceStream() override;

    void SetLength(int32_t length) override;
    int32_t PutBytes(const void* buffer, int32_t& count) override;
    int32_t GetBytes(void* buffer, int32_t& count) override;
    const char* ReadInPlace(int32_t count) override;
    char* WriteInPlace(int32_t count) override;

    // Writes the pending bytes to the device: 0 or -20.
    int32_t Flush();
    bool HasFailed() const { return fFailed; }

    QLDeviceStream(const QLDeviceStream&) = delete;
    QLDeviceStream& operator=(const QLDeviceStream&) = delete;

private:
    bool FlushWindow();
    // Fills the window from the device with the bytes from the marker on.
    bool FillWindowAtMarker();
    // Room for count bytes at the marker in the window, moving it when needed.
    char* WindowRoomAtMarker(int32_t count);

    StreamDevice* fDevice;
    std::unique_ptr<char[]> fWindow;
    int32_t fWindowCapacity;
    int64_t fWindowStart = 0;
    int32_t fWindowLength = 0; // the window holds the stream's bytes from its start on
    bool fDirty = false; // the window holds bytes the device has not got yet
    bool fFailed = false;
};
