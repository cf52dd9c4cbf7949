#pragma once

#include <cstdint>

// An entry of the index that heads a bitmap list in drawing files: 12 bytes on a stream.
struct BitmapIndexEntry {
    int32_t fOffset = 0; // where the element's data begins, 0 when it follows in order
    int32_t fValue = 0;
    int16_t fUseCount = 0;
    uint8_t fReserved[2] = {0, 0};
};
