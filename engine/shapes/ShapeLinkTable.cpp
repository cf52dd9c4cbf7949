/*
 * Manages the raw block behind a shape's links with realloc, memcpy and free, treating entries as
 * plain bytes. Growth, shrinking and copying each zero the slots past the count, so a slot that
 * comes into use later starts out as zeros.
 */
#include "engine/shapes/ShapeLinkTable.h"

#include "engine/geometry/LException.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdlib>
#include <cstring>
#include <utility>

// The members' default values make this an empty table, which the assignment can then fill.
ShapeLinkTable::ShapeLinkTable(const ShapeLinkTable& other)
{
    *this = other;
}

ShapeLinkTable::ShapeLinkTable(ShapeLinkTable&& other) noexcept
    : fHandle(std::exchange(other.fHandle, nullptr))
    , fCount(std::exchange(other.fCount, 0))
    , fAllocated(std::exchange(other.fAllocated, 0))
{
}

ShapeLinkTable& ShapeLinkTable::operator=(const ShapeLinkTable& other)
{
    if (this == &other)
        return *this;
    // A block that is large enough is kept. The fields change only after the null check, so a
    // throw leaves them as they were.
    if (other.fCount > fAllocated) {
        void* block = dynamic_array::gRealloc(fHandle, size_t(other.fCount) * sizeof(PropListElem));
        if (!block)
            LException::Throw(kErrMemFull);
        fHandle = static_cast<PropListElem*>(block);
        fAllocated = other.fCount;
    }
    if (other.fCount)
        std::memcpy(static_cast<void*>(fHandle), other.fHandle,
            size_t(other.fCount) * sizeof(PropListElem));
    // Clears what this table held beyond the copied entries; with an empty source, that is the
    // whole block.
    if (fAllocated > other.fCount)
        std::memset(static_cast<void*>(fHandle + other.fCount), 0,
            size_t(fAllocated - other.fCount) * sizeof(PropListElem));
    fCount = other.fCount;
    return *this;
}

ShapeLinkTable& ShapeLinkTable::operator=(ShapeLinkTable&& other) noexcept
{
    if (this != &other) {
        std::free(fHandle);
        fHandle = std::exchange(other.fHandle, nullptr);
        fCount = std::exchange(other.fCount, 0);
        fAllocated = std::exchange(other.fAllocated, 0);
    }
    return *this;
}

ShapeLinkTable::~ShapeLinkTable()
{
    std::free(fHandle);
}

void ShapeLinkTable::SetCount(uint64_t n)
{
    // A count between the old one and the capacity needs no work, as those slots are already zero.
    if (n > fAllocated)
        Grow(n);
    else if (n < fCount)
        std::memset(static_cast<void*>(fHandle + n), 0, size_t(fCount - n) * sizeof(PropListElem));
    // The cast loses nothing: n is within the 32-bit capacity, or Grow has thrown.
    fCount = uint32_t(n);
}

PropListElem* ShapeLinkTable::Append(const PropListElem& item)
{
    const PropListElem copy = item; // the item may live in this table's block
    SetCount(uint64_t(fCount) + 1);
    // Taken after SetCount, which may have moved the block. The pointer returned lasts only until
    // the next growth.
    PropListElem* slot = fHandle + fCount - 1;
    *slot = copy;
    return slot;
}

void ShapeLinkTable::Release()
{
    std::free(fHandle);
    fHandle = nullptr;
    fCount = 0;
    fAllocated = 0;
}

void ShapeLinkTable::Grow(uint64_t n)
{
    // The same growth as the engine's arrays: n * 3 / 2 + 4.
    constexpr uint64_t kMaxSlots = UINT32_MAX;
    // Keeps the capacity within 32 bits: the largest n let through, 2863311526, gives 4294967293.
    if (n > (kMaxSlots - 4) / 3 * 2)
        LException::Throw(kErrMemFull);
    // Asking for 1 slot gives 5, asking for 6 gives 13.
    const uint64_t capacity = n * 3 / 2 + 4;
    void* block = dynamic_array::gRealloc(fHandle, size_t(capacity) * sizeof(PropListElem));
    if (!block)
        LException::Throw(kErrMemFull);
    fHandle = static_cast<PropListElem*>(block);
    // fAllocated must still be the old capacity here, as it marks where the new, unset slots
    // begin.
    std::memset(static_cast<void*>(fHandle + fAllocated), 0,
        size_t(capacity - fAllocated) * sizeof(PropListElem));
    fAllocated = uint32_t(capacity);
}
