#pragma once

#include <cstdint>

// How an area is painted: a colour with opacity, a fill type and an index into the
// document's colour or pattern list. 28 bytes on a stream.
struct FillModel {
    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;
    float fOpacity = 1;
    int32_t fFillType = 0; // 0 none, 1 a colour, 2 a pattern-list entry
    int32_t fFillIndex = 0; // 1-based, 0 for none
    int32_t fFillReserved = 0;
};
