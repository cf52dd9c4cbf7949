#pragma once

#include <cstdint>

// An entry of a shape's link table: 48 bytes in memory. The data block belongs to the entry.
struct PropListElem {
    int32_t fKey = 0; // the table is sorted by it
    int32_t fWide = 1; // 1 in memory; 0 only in the narrow stream form
    uint64_t fDataSize = 0; // size of fData, 0 for none
    int64_t fValue1 = 0;
    int64_t fValue2 = 0;
    int32_t fExtra = 0;
    char* fData = nullptr; // a data block (engine/stream/DataBlock.h)
};
static_assert(sizeof(PropListElem) == 48);
