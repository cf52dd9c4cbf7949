#pragma once

#include <cstdint>
#include <string>

// One entry of a drawing's document entry list: kept as read and written back unchanged.
struct DocEntry {
    double fValue = 0;
    int32_t fFirst = 0;
    int32_t fSecond = 0;
    std::string fName;
    uint8_t fByte1 = 0;
    uint8_t fByte2 = 0;
    int32_t fLast = 0;
};
