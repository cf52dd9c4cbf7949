#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CQLShape;

// How often each shape stands in a list: an open-addressing table keyed by the pointer, so
// that asking, adding and removing cost a few probes and no allocation per entry.
class ShapeCountMap {
public:
    uint32_t Count(const CQLShape* shape) const;
    bool Contains(const CQLShape* shape) const { return Count(shape) != 0; }
    void Add(const CQLShape* shape);
    // Room for this many keys in all, so that adding up to them rehashes nothing.
    void Reserve(uint64_t keys);
    // One occurrence less; false when the shape was not there.
    bool Remove(const CQLShape* shape);
    // Forgets every entry; a table much larger than its contents gives its room back.
    void Clear();
    // Gives all room back.
    void Release();
    uint64_t Size() const { return fSize; }

private:
    struct Slot {
        const CQLShape* fKey;
        uint32_t fCount;
    };

    size_t Find(const CQLShape* shape) const; // the slot holding it, or the empty slot to take
    size_t Home(const CQLShape* shape) const;
    void Grow();
    void Rehash(size_t slots);

    std::vector<Slot> fSlots; // empty, or a power of two
    uint64_t fSize = 0; // keys held
};
