/*
 * Stores shapes by identity in two places: a plain array for keys close above the first one
 * inserted, and a probed table for the others. DirectSlot decides which place a key belongs to,
 * and Insert and Find both ask it first, so a key is only ever looked for where it would have been
 * put. One count and one capacity cover both.
 */
#include "engine/shapes/HashTable.h"

#include <algorithm>
#include <new>
#include <numeric>

HashTable::HashTable()
{
    Create(16);
}

HashTable::HashTable(uint64_t shapeCount)
{
    Create(shapeCount);
}

void HashTable::Create(uint64_t shapeCount)
{
    Dispose();
    // Keeps the multiplication by 21 below from overflowing; the table has already been emptied,
    // so a refused size leaves none.
    if (shapeCount > (UINT64_MAX - 1) / 21)
        return;
    // 16 shapes give 336 / 17 + 1 = 20.
    const uint64_t capacity = shapeCount * 21 / 17 + 1;
    if (capacity >= SIZE_MAX / sizeof(Entry))
        return;
    intptr_t* direct = new (std::nothrow) intptr_t[size_t(capacity)];
    if (!direct)
        return;
    std::fill_n(direct, size_t(capacity), intptr_t(-1));
    fDirect.reset(direct);
    fCapacity = capacity;
}

bool HashTable::AllocateEntries()
{
    if (fEntries)
        return true;
    Entry* entries = new (std::nothrow) Entry[size_t(fCapacity) + 1];
    if (!entries)
        return false;
    entries[0] = {-1, intptr_t(fCapacity)};
    for (uint64_t i = 1; i <= fCapacity; ++i)
        entries[i] = {0, 0};
    fEntries.reset(entries);
    return true;
}

void HashTable::Dispose()
{
    fDirect.reset();
    fHasDirectBase = false;
    fDirectBase = 0;
    fEntries.reset();
    fCapacity = 0;
    fCount = 0;
}

intptr_t* HashTable::DirectSlot(int64_t key) const
{
    // The unsigned difference covers both bounds: with base 100 and capacity 20, keys 100 to 119
    // are direct, and 99 wraps to a huge value and is hashed.
    if (!fHasDirectBase || uint64_t(key) - uint64_t(fDirectBase) >= fCapacity)
        return nullptr;
    return &fDirect[size_t(uint64_t(key) - uint64_t(fDirectBase))];
}

void HashTable::ProbeStart(int64_t key, uint64_t* index, uint64_t* step) const
{
    const uint64_t b = fCapacity;
    int64_t r = key % int64_t(b);
    if (r < 0)
        r += int64_t(b);
    *index = uint64_t(r) + 1;
    const uint64_t k = uint64_t(key);
    uint64_t s = (k / 65536 + k * 65536) % b + 1;
    // A step with no common factor with the capacity reaches each entry once in fCapacity probes.
    // Key 24 with capacity 20 starts at entry 5; its step of 5 is lowered past 4 to 3.
    while (s > 1 && std::gcd(s, b) != 1)
        --s;
    *step = s;
}

int HashTable::Insert(uint64_t key, CQLShape* shape)
{
    const int64_t k = int64_t(key);
    if (!fDirect || !IsValidKey(k))
        return 0;
    // The first key fixes the base until Dispose, so smaller keys that come later are hashed.
    if (!fHasDirectBase) {
        fDirectBase = k;
        fHasDirectBase = true;
    }
    if (intptr_t* slot = DirectSlot(k)) {
        if (*slot != -1)
            return 1;
        if (fCount >= fCapacity)
            return 0;
        *slot = reinterpret_cast<intptr_t>(shape);
        ++fCount;
        return 1;
    }
    if (!AllocateEntries())
        return 0;
    uint64_t index = 0, step = 0;
    ProbeStart(k, &index, &step);
    for (uint64_t visited = 0; visited < fCapacity; ++visited) {
        Entry& e = fEntries[index];
        if (e.fKey == k)
            return 1;
        // Key 0 ends a probe chain. This holds because single entries are never removed.
        if (e.fKey == 0) {
            if (fCount >= fCapacity)
                return 0;
            e = {k, reinterpret_cast<intptr_t>(shape)};
            ++fCount;
            return 1;
        }
        // Steps down and wraps within 1 to capacity, never touching the header: with step 3 and
        // capacity 20, entry 5 leads to 2, then 19.
        index = index > step ? index - step : index + fCapacity - step;
    }
    return 0;
}

intptr_t HashTable::Find(uint64_t key) const
{
    const int64_t k = int64_t(key);
    // Without fDirect the capacity is 0, and ProbeStart would divide by it.
    if (!fDirect || !IsValidKey(k))
        return -1;
    if (const intptr_t* slot = DirectSlot(k))
        return *slot;
    if (!fEntries)
        return -1;
    uint64_t index = 0, step = 0;
    ProbeStart(k, &index, &step);
    for (uint64_t visited = 0; visited < fCapacity; ++visited) {
        const Entry& e = fEntries[index];
        if (e.fKey == k)
            return e.fValue;
        if (e.fKey == 0)
            return -1;
        index = index > step ? index - step : index + fCapacity - step;
    }
    return -1;
}

CQLShape* HashTable::FindShape(uint64_t key) const
{
    const intptr_t value = Find(key);
    return value == -1 ? nullptr : reinterpret_cast<CQLShape*>(value);
}
