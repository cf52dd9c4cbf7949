#pragma once

#include <cstdint>

// A dash description: byte 0 is the number of segments (0 solid), bytes 1 to 15 the lengths.
struct DashStyle {
    uint8_t seg[16] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF};
};

// How a line is stroked. Its first seven fields are a fill model's, its colour part.
// 62 bytes on a stream.
struct PenModel {
    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;
    float fOpacity = 1;
    int32_t fFillType = 0;
    int32_t fFillIndex = 0;
    int32_t fFillReserved = 0;
    double fWidth = 0; // always passes through single precision
    int8_t fEndCap[2] = {0, 0};
    int32_t fAlignment = 1; // border position: 1 inside, 2 centred, 3 outside
    DashStyle fDash;
    int16_t fEndCapRatio[2] = {100, 100}; // percent
};
