#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class CQLShape;

// The reader's table from the identities stored in shape records to the shapes read.
class HashTable {
public:
    explicit HashTable(size_t capacity = SIZE_MAX);

    // 0 when the table is full; a key already present keeps its first shape.
    int Insert(uint64_t key, CQLShape* shape);
    // Null for an unknown key.
    CQLShape* Lookup(uint64_t key) const;
    size_t GetCount() const { return fEntries.size(); }

private:
    size_t fCapacity;
    std::unordered_map<uint64_t, CQLShape*> fEntries;
};
