/*
 * Holds a stream's bytes in a vector and lets a test choose where reads or transfers begin to
 * fail; reads and writes draw on one budget through Spend.
 */
#pragma once

#include "engine/stream/StreamDevice.h"

#include <cstdint>
#include <cstring>
#include <vector>

// A file in memory for the device stream. Reads fail once they reach failReadsFrom, and every
// transfer fails once budget bytes have passed.
class MemoryStreamDevice : public StreamDevice {
public:
    int64_t Size() override { return int64_t(fBytes.size()); }
    bool ReadAt(int64_t offset, void* buffer, int32_t count) override
    {
        if (offset < 0 || offset + count > fFailReadsFrom || !Spend(count)
            || offset + count > int64_t(fBytes.size()))
            return false;
        std::memcpy(buffer, fBytes.data() + offset, size_t(count));
        return true;
    }
    bool WriteAt(int64_t offset, const void* buffer, int32_t count) override
    {
        // A write may start at the end but leaves no gap: with 10 bytes held, offset 10 appends
        // and offset 11 is refused.
        if (offset < 0 || !Spend(count) || offset > int64_t(fBytes.size()))
            return false;
        if (offset + count > int64_t(fBytes.size()))
            fBytes.resize(size_t(offset + count));
        std::memcpy(fBytes.data() + offset, buffer, size_t(count));
        return true;
    }
    bool Resize(int64_t size) override
    {
        fBytes.resize(size_t(size));
        return true;
    }

    std::vector<char> fBytes;
    int64_t fFailReadsFrom = INT64_MAX;
    int64_t fBudget = INT64_MAX;

private:
    bool Spend(int32_t count)
    {
        // A refused count leaves the budget as it was: with 10 left, 12 fails and a following 10
        // still passes.
        if (count > fBudget)
            return false;
        fBudget -= count;
        return true;
    }
};
