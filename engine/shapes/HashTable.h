#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CQLShape;

// The reader's open-addressing table from the identities stored in shape records to the
// shapes read, sized for the shapes of one list. Identities 0 and -1 are never stored.
// Files number their shapes densely, so keys from the first one inserted up to the capacity
// past it go straight to a slot of their own; other keys are hashed.
class HashTable {
public:
    // A table for 16 shapes.
    HashTable();
    explicit HashTable(uint64_t shapeCount);

    // Replaces the table by one for n shapes: capacity n * 21 / 17 + 1. When the entries
    // cannot be allocated there is no table: inserts fail and nothing is found.
    void Create(uint64_t shapeCount);
    void Dispose();

    // Non-zero on success (also when the key is already present: it keeps its first shape);
    // 0 when the table is full, absent or the key is 0 or -1.
    int Insert(uint64_t key, CQLShape* shape);
    // The stored value, or -1.
    intptr_t Find(uint64_t key) const;
    // Null for an unknown key.
    CQLShape* FindShape(uint64_t key) const;
    CQLShape* Lookup(uint64_t key) const { return FindShape(key); }

    uint64_t GetCapacity() const { return fCapacity; }
    uint64_t GetCount() const { return fCount; }

    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

private:
    struct Entry {
        int64_t fKey;
        intptr_t fValue;
    };
    static bool IsValidKey(int64_t key) { return key != 0 && key != -1; }
    // The first probed entry and the step, both within 1 ... capacity.
    void ProbeStart(int64_t key, uint64_t* index, uint64_t* step) const;
    // The key's direct slot, or null when it is hashed.
    intptr_t* DirectSlot(int64_t key) const;
    bool AllocateEntries();

    // One slot per key from fDirectBase on; -1 marks a free slot.
    std::unique_ptr<intptr_t[]> fDirect;
    int64_t fDirectBase = 0;
    bool fHasDirectBase = false;
    // Allocated when the first key outside the direct range arrives. fEntries[0] is the
    // header {-1, capacity}; 1 ... capacity hold the data.
    std::unique_ptr<Entry[]> fEntries;
    uint64_t fCapacity = 0;
    uint64_t fCount = 0;
};
