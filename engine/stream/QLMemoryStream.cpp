/*
 * Keeps a stream's bytes in one malloc block and serves reads and writes at a marker that moves on
 * with each transfer. Writing past the end goes through SetLength, the one place where the block
 * grows. PutBytes and WriteInPlace raise fGrowingForWrite around that call, so bytes about to be
 * overwritten are not cleared first. A length change within fCapacity moves no memory.
 */
#include "engine/stream/QLMemoryStream.h"

#include "engine/geometry/LException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

QLMemoryStream::QLMemoryStream()
    : fData(nullptr)
    , fOwnsData(false)
    , fCapacity(0)
    , fGrowingForWrite(false)
{
}

// An owned buffer must come from malloc, since it is later passed to realloc or free. With a null
// buffer or a length of zero or less the stream starts with length and capacity zero.
QLMemoryStream::QLMemoryStream(void* buffer, int32_t length, bool ownsData)
    : fData(static_cast<char*>(buffer))
    , fOwnsData(ownsData)
    , fCapacity(0)
    , fGrowingForWrite(false)
{
    if (fData && length > 0) {
        LStream::SetLength(length);
        fCapacity = length;
    }
}

QLMemoryStream::QLMemoryStream(const QLMemoryStream& other)
    : LStream(other)
    , fData(nullptr)
    , fOwnsData(false)
    , fCapacity(0)
    , fGrowingForWrite(false)
{
    if (other.fData && other.fLength > 0) {
        fData = static_cast<char*>(std::malloc(size_t(other.fLength)));
        if (!fData)
            LException::Throw(kErrMemFull);
        std::memcpy(fData, other.fData, size_t(other.fLength));
        fCapacity = other.fLength;
        fOwnsData = true;
    } else {
        fLength = 0;
        fMarker = 0;
    }
}

QLMemoryStream& QLMemoryStream::operator=(const QLMemoryStream& other)
{
    if (this == &other)
        return *this;
    // The copy is made before Release, so running out of memory throws with the old contents still
    // in place.
    char* copy = nullptr;
    if (other.fData && other.fLength > 0) {
        copy = static_cast<char*>(std::malloc(size_t(other.fLength)));
        if (!copy)
            LException::Throw(kErrMemFull);
        std::memcpy(copy, other.fData, size_t(other.fLength));
    }
    Release();
    fData = copy;
    fCapacity = copy ? other.fLength : 0;
    fOwnsData = copy != nullptr || fOwnsData;
    fLength = copy ? other.fLength : 0;
    fMarker = copy ? other.fMarker : 0;
    return *this;
}

QLMemoryStream::~QLMemoryStream()
{
    Release();
}

void QLMemoryStream::Release()
{
    if (fData && fOwnsData)
        std::free(fData);
    fData = nullptr;
    fCapacity = 0;
}

void QLMemoryStream::SetLength(int32_t length)
{
    if (length < 0)
        LException::Throw(kErrParam);
    if (length > fCapacity) {
        // Grow by half again, or exactly when memory is too short for that.
        const int64_t generous = std::min<int64_t>(
            INT32_MAX, std::max<int64_t>(length, int64_t(fCapacity) + fCapacity / 2 + 64));
        char* grown = nullptr;
        int64_t capacity = 0;
        // Going from a capacity of 100 to a length of 101 first asks for 100 + 50 + 64 = 214
        // bytes, then for just 101 if that fails. A failed realloc leaves the old block valid, so
        // the second attempt can use it and the stream is unchanged when both fail.
        for (const int64_t attempt : {generous, int64_t(length)}) {
            if (fOwnsData || !fData) {
                grown = static_cast<char*>(std::realloc(fData, size_t(attempt)));
            } else {
                grown = static_cast<char*>(std::malloc(size_t(attempt)));
                if (grown)
                    std::memcpy(grown, fData, size_t(fLength));
            }
            if (grown) {
                capacity = attempt;
                break;
            }
        }
        if (!grown)
            LException::Throw(kErrMemFull);
        fData = grown;
        fOwnsData = true; // a buffer the stream allocated is its own
        fCapacity = int32_t(capacity);
    }
    // Spare capacity can hold stale bytes: after shrinking from 10 to 4, growing to 8 needs bytes
    // 4 to 7 cleared.
    if (length > fLength && !fGrowingForWrite)
        std::memset(fData + fLength, 0, size_t(length - fLength));
    LStream::SetLength(length);
}

int32_t QLMemoryStream::PutBytes(const void* buffer, int32_t& count)
{
    int32_t result = 0;
    count = std::max(count, 0);
    const int64_t end = int64_t(fMarker) + count;
    if (end > GetLength()) {
        try {
            if (end > INT32_MAX)
                LException::Throw(kErrMemFull);
            fGrowingForWrite = true; // the new bytes are written at once
            SetLength(int32_t(end));
            fGrowingForWrite = false;
        } catch (const LException& e) {
            result = e.GetErrorCode();
        } catch (int code) {
            result = code;
        } catch (short code) {
            result = code;
        } catch (...) {
            result = -1;
        }
        // Reset here too, because a throw skips the reset inside the try and a later SetLength
        // would leave its new bytes uncleared.
        fGrowingForWrite = false;
        // A failed growth still writes what fits: with length 10, marker 8 and count 5, count
        // becomes 2, those two bytes are stored and the error code is returned.
        if (result != 0)
            count = std::max(GetLength() - fMarker, 0);
    }
    if (count > 0) {
        std::memcpy(fData + fMarker, buffer, size_t(count));
        SetMarker(count, kFromMarker);
    }
    return result;
}

int32_t QLMemoryStream::GetBytes(void* buffer, int32_t& count)
{
    int32_t result = 0;
    count = std::max(count, 0);
    if (int64_t(fMarker) + count > fLength) {
        count = fLength - fMarker;
        result = kErrReadError;
    }
    if (fData && count > 0) {
        std::memcpy(buffer, fData + fMarker, size_t(count));
        SetMarker(count, kFromMarker);
    }
    return result;
}

// All or nothing, unlike GetBytes: a short stream gives null and the marker stays. The pointer
// goes stale once the buffer is reallocated or freed.
const char* QLMemoryStream::ReadInPlace(int32_t count)
{
    if (!fData || count < 0 || int64_t(fMarker) + count > fLength)
        return nullptr;
    const char* at = fData + fMarker;
    fMarker += count;
    return at;
}

char* QLMemoryStream::WriteInPlace(int32_t count)
{
    const int64_t end = int64_t(fMarker) + count;
    if (count < 0 || end > INT32_MAX)
        return nullptr;
    if (end > fLength) {
        try {
            fGrowingForWrite = true; // the caller fills the new bytes
            SetLength(int32_t(end));
        } catch (...) {
            fGrowingForWrite = false;
            return nullptr;
        }
        fGrowingForWrite = false;
        if (GetLength() != end || !fData)
            return nullptr;
    }
    // Taken only after SetLength, since growing may move the block.
    char* at = fData + fMarker;
    fMarker = int32_t(end);
    return at;
}

int32_t QLMemoryStream::SkipData(int32_t& count)
{
    int32_t result = 0;
    count = std::max(count, 0);
    if (int64_t(fMarker) + count > fLength) {
        count = fLength - fMarker;
        result = kErrReadError;
    }
    SetMarker(count, kFromMarker);
    return result;
}

void* QLMemoryStream::DetachDataBuffer()
{
    void* buffer = fData;
    // With fData null the next growth allocates a new block, whatever fOwnsData says; the caller
    // must free the detached one.
    fData = nullptr;
    fCapacity = 0;
    LStream::SetLength(0);
    return buffer;
}
