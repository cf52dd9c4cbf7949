#pragma once

#include "engine/stream/PropListElem.h"

#include <cstdint>

// A shape's link table: entries kept as plain records, every slot at or beyond the count all
// zero bytes. An empty table holds no block, so that a shape without links allocates nothing.
// Copies hold just the entries; the data blocks they name are the caller's to duplicate.
class ShapeLinkTable {
public:
    ShapeLinkTable() = default;
    ShapeLinkTable(const ShapeLinkTable& other);
    ShapeLinkTable(ShapeLinkTable&& other) noexcept;
    ShapeLinkTable& operator=(const ShapeLinkTable& other);
    ShapeLinkTable& operator=(ShapeLinkTable&& other) noexcept;
    ~ShapeLinkTable();

    uint64_t GetCount() const { return fCount; }
    PropListElem& operator[](uint64_t i) { return fHandle[i]; }
    const PropListElem& operator[](uint64_t i) const { return fHandle[i]; }
    PropListElem* begin() { return fHandle; }
    PropListElem* end() { return fHandle + fCount; }
    const PropListElem* begin() const { return fHandle; }
    const PropListElem* end() const { return fHandle + fCount; }

    // Clears the slots dropped when shrinking; grows the block when n exceeds the capacity.
    void SetCount(uint64_t n);
    PropListElem* Append(const PropListElem& item);
    // Frees the block; the entries' data blocks are not touched.
    void Release();

    PropListElem* fHandle = nullptr;
    uint32_t fCount = 0;
    uint32_t fAllocated = 0;

private:
    void Grow(uint64_t n);
};
