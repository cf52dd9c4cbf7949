/*
 * Reverses the bytes of multi-byte fields in place on a little-endian host and leaves them alone
 * on a big-endian one. Each public routine checks the pointer and size, then applies Swap and
 * SwapRun at the fixed offsets of its layout. Nothing marks a block as converted, so a second call
 * on the same block would turn it back.
 */
#include "engine/picture/PictRecordSwaps.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void Swap(uint8_t* p, size_t width)
{
    if constexpr (std::endian::native == std::endian::little)
        std::reverse(p, p + width);
}

void SwapRun(uint8_t* p, size_t width, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Swap(p + i * width, width);
}

} // namespace

bool SwapLinkData(uint8_t* block, size_t size)
{
    constexpr size_t kHead = 24, kEntry = 12;
    if (!block || size < kHead)
        return false;
    Swap(block, 4);
    SwapRun(block + 4, 2, 2);
    SwapRun(block + 8, 4, 4);
    if (size >= kHead + kEntry) {
        // Only whole entries are converted: a size of 47 gives (47 - 24) / 12 = 1 entry, and the
        // 11 bytes after it stay as they are.
        const size_t entries = (size - kHead) / kEntry;
        SwapRun(block + kHead, 4, entries * 3);
    }
    return true;
}

bool SwapFixedPair(uint8_t* block, size_t size)
{
    if (!block || size < 8)
        return false;
    SwapRun(block, 4, 2);
    return true;
}

bool SwapStyleRuns(uint8_t* table, size_t size)
{
    constexpr size_t kRun = 20;
    if (!table || size < 4)
        return false;
    int16_t count;
    std::memcpy(&count, table, 2);
    // A count of zero or below converts nothing and still answers true.
    for (int16_t i = 0; i < count; ++i) {
        uint8_t* run = table + 4 + kRun * size_t(i);
        // Each run is checked before its bytes are touched. With count 2 and size 30 the first run
        // ends at 24 and is converted; the second would end at 44, so the answer is false.
        if (4 + kRun * size_t(i + 1) > size)
            return false;
        Swap(run, 4);
        SwapRun(run + 4, 2, 3);
        SwapRun(run + 12, 2, 4);
    }
    return true;
}

bool SwapFillModelRecord(uint8_t* block, size_t size)
{
    if (!block || size < 28)
        return false;
    SwapRun(block, 4, 7);
    return true;
}

bool SwapPenModelRecord(uint8_t* block, size_t size)
{
    if (!block || size < 72)
        return false;
    // The first 28 bytes have the fill record's layout. Bytes 28 to 31, 40 to 43 and 48 to 71 are
    // not converted.
    SwapFillModelRecord(block, size);
    Swap(block + 32, 8);
    Swap(block + 44, 4);
    return true;
}

bool SwapClassicPenRecord(uint8_t* block, size_t size)
{
    if (!block || size < 16)
        return false;
    Swap(block, 2);
    Swap(block + 10, 2);
    Swap(block + 12, 2);
    return true;
}

bool SwapValueLabelRecord(uint8_t* block, size_t size)
{
    if (!block || size < 136)
        return false;
    Swap(block, 4);
    Swap(block + 4, 2);
    // The pen record fills bytes 16 to 87 and the fill record 88 to 115, so the five 4-byte values
    // after them end exactly at 136.
    SwapPenModelRecord(block + 16, 72);
    SwapFillModelRecord(block + 88, 28);
    SwapRun(block + 116, 4, 4);
    Swap(block + 132, 4);
    return true;
}

bool SwapInt16Block(uint8_t* block, size_t size)
{
    if (!block || size < 16)
        return false;
    SwapRun(block, 2, 8);
    return true;
}
