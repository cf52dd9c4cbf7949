#include "engine/shapes/HashTable.h"

HashTable::HashTable(size_t capacity)
    : fCapacity(capacity)
{
}

int HashTable::Insert(uint64_t key, CQLShape* shape)
{
    if (fEntries.size() >= fCapacity && !fEntries.count(key))
        return 0;
    fEntries.emplace(key, shape);
    return 1;
}

CQLShape* HashTable::Lookup(uint64_t key) const
{
    auto it = fEntries.find(key);
    return it == fEntries.end() ? nullptr : it->second;
}
