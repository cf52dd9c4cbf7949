#include "engine/stream/DataBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// The size sits in a header in front of the bytes, keeping them aligned for any record.
constexpr size_t kHeader = alignof(std::max_align_t);

char* Header(const char* block)
{
    return const_cast<char*>(block) - kHeader;
}
} // namespace

char* NewDataBlock(size_t size)
{
    if (size > SIZE_MAX - kHeader)
        return nullptr;
    char* raw = static_cast<char*>(std::calloc(1, kHeader + size));
    if (!raw)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    return raw + kHeader;
}

char* NewDataBlock(const void* bytes, size_t size)
{
    char* block = NewDataBlock(size);
    if (block && size)
        std::memcpy(block, bytes, size);
    return block;
}

size_t GetDataBlockSize(const char* block)
{
    size_t size;
    std::memcpy(&size, Header(block), sizeof size);
    return size;
}

void DisposeDataBlock(char* block)
{
    if (block)
        std::free(Header(block));
}
