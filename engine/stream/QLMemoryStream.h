#pragma once

#include "engine/stream/LStream.h"

// An LStream over one heap buffer that grows as data is written past its end. The capacity
// behind the length grows geometrically, so that writing is linear in the bytes written.
class QLMemoryStream : public LStream {
public:
    QLMemoryStream();
    // Adopts the caller's bytes; the stream frees them only when ownsData is set, and never
    // reallocates a buffer it does not own (growing past its end moves to a buffer of its own).
    QLMemoryStream(void* buffer, int32_t length, bool ownsData);
    // A copy always owns the buffer it allocates.
    QLMemoryStream(const QLMemoryStream& other);
    QLMemoryStream& operator=(const QLMemoryStream& other);
    ~QLMemoryStream() override;

    // Bytes exposed by growing read as zero.
    void SetLength(int32_t length) override;
    int32_t PutBytes(const void* buffer, int32_t& count) override;
    // A short read delivers what remains and returns -19.
    int32_t GetBytes(void* buffer, int32_t& count) override;
    const char* ReadInPlace(int32_t count) override;
    // Grows as PutBytes does; a growth that fails gives null and changes nothing.
    char* WriteInPlace(int32_t count) override;

    // Moves the marker forward without copying, shortened to what remains (-19 then).
    int32_t SkipData(int32_t& count);
    // Hands the buffer (allocated with malloc) to the caller and leaves the stream empty.
    void* DetachDataBuffer();

    const char* GetData() const { return fData; }

protected:
    char* fData;
    bool fOwnsData;

private:
    void Release();

    int32_t fCapacity; // bytes allocated behind fData, at least fLength
    bool fGrowingForWrite; // PutBytes is growing the stream: no need to clear the new bytes
};
