/*
 * Counts occurrences per shape pointer in a hash table with linear probing. Lookups, additions and
 * removals all go through Find, which relies on a power-of-two table that has at least one empty
 * slot. Add and Reserve keep that slot free by growing at three quarters full, and Remove closes
 * gaps so that no probe stops too early. A null shape is never stored, since a null key marks an
 * empty slot.
 */
#include "engine/document/ShapeCountMap.h"

#include "engine/geometry/LException.h"

#include <algorithm>
#include <bit>
#include <new>

namespace {

constexpr size_t kMinSlots = 16;

} // namespace

size_t ShapeCountMap::Home(const CQLShape* shape) const
{
    const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(shape));
    const uint64_t mixed = (bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15ull;
    return size_t(mixed >> 17) & (fSlots.size() - 1);
}

// Must not be called on an empty table: the mask would be wrong and there would be no slot to
// read. The loop ends at the shape or at the first empty slot after its home.
size_t ShapeCountMap::Find(const CQLShape* shape) const
{
    const size_t mask = fSlots.size() - 1;
    size_t i = Home(shape);
    while (fSlots[i].fKey && fSlots[i].fKey != shape)
        i = (i + 1) & mask;
    return i;
}

uint32_t ShapeCountMap::Count(const CQLShape* shape) const
{
    if (fSize == 0 || !shape)
        return 0;
    const Slot& slot = fSlots[Find(shape)];
    return slot.fKey ? slot.fCount : 0;
}

void ShapeCountMap::Add(const CQLShape* shape)
{
    if (!shape)
        return;
    // 16 slots take 12 keys; at the 13th, 52 > 48 doubles the table. An empty table also grows
    // here. Growing comes before the lookup because a rehash would invalidate the slot reference.
    if ((fSize + 1) * 4 > fSlots.size() * 3)
        Grow();
    Slot& slot = fSlots[Find(shape)];
    if (slot.fKey) {
        ++slot.fCount;
        return;
    }
    slot.fKey = shape;
    slot.fCount = 1;
    ++fSize;
}

bool ShapeCountMap::Remove(const CQLShape* shape)
{
    if (fSize == 0 || !shape)
        return false;
    size_t hole = Find(shape);
    if (!fSlots[hole].fKey)
        return false;
    if (--fSlots[hole].fCount > 0)
        return true;
    // Backward-shift deletion keeps every probe sequence unbroken.
    const size_t mask = fSlots.size() - 1;
    size_t next = (hole + 1) & mask;
    while (fSlots[next].fKey) {
        // Distances are taken modulo the table size, so runs that wrap past the end work too. With
        // the hole at 4 and an entry at 5, home 3 gives 2 >= 1 and the entry moves; home 5 gives 0
        // >= 1 and it stays, as a probe from 5 would miss it at 4.
        const size_t home = Home(fSlots[next].fKey);
        // The entry may move into the hole when its home is not in (hole, next].
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            fSlots[hole] = fSlots[next];
            hole = next;
        }
        next = (next + 1) & mask;
    }
    fSlots[hole] = Slot {nullptr, 0};
    --fSize;
    return true;
}

void ShapeCountMap::Clear()
{
    if (fSize == 0)
        return;
    // 64 slots holding 3 entries are released (48 < 64); with 4 entries they are wiped and kept
    // for reuse.
    if (fSlots.size() > kMinSlots && fSize * 16 < fSlots.size()) {
        Release();
        return;
    }
    std::fill(fSlots.begin(), fSlots.end(), Slot {nullptr, 0});
    fSize = 0;
}

void ShapeCountMap::Release()
{
    // Swapping with a temporary frees the memory, which clear() would keep as capacity.
    std::vector<Slot>().swap(fSlots);
    fSize = 0;
}

void ShapeCountMap::Reserve(uint64_t keys)
{
    // The same load as Add keeps: at most three quarters full.
    size_t slots = std::max(fSlots.size(), kMinSlots);
    while (keys * 4 > uint64_t(slots) * 3)
        slots *= 2;
    if (slots != fSlots.size())
        Rehash(slots);
}

void ShapeCountMap::Grow()
{
    Rehash(fSlots.empty() ? kMinSlots : fSlots.size() * 2);
}

void ShapeCountMap::Rehash(size_t newSize)
{
    std::vector<Slot> old;
    // If the allocation fails, the old slots are swapped back before the error is thrown, so the
    // map keeps its contents.
    try {
        old.swap(fSlots);
        fSlots.assign(newSize, Slot {nullptr, 0});
    } catch (const std::bad_alloc&) {
        fSlots.swap(old);
        LException::Throw(kErrMemFull);
    }
    // Each key needs a new probe because its home depends on the table size; its count travels
    // with the slot, and fSize does not change.
    for (const Slot& slot : old) {
        if (slot.fKey)
            fSlots[Find(slot.fKey)] = slot;
    }
}
