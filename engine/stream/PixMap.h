#pragma once

#include <cstdint>

// Four 16-bit sides: top, left, bottom, right.
struct ShortRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// The classic pixel-map record with its three address fields widened to 64 bits; 50 bytes on
// a stream, where those fields are 32-bit.
struct PixMap {
    int64_t baseAddr = 0;
    int16_t rowBytes = 0;
    ShortRect bounds;
    int16_t pmVersion = 0;
    int16_t packType = 0;
    int32_t packSize = 0;
    int32_t hRes = 0; // 16.16 fixed
    int32_t vRes = 0; // 16.16 fixed
    int16_t pixelType = 0;
    int16_t pixelSize = 0;
    int16_t cmpCount = 0;
    int16_t cmpSize = 0;
    int32_t planeBytes = 0;
    int64_t pmTable = 0;
    int64_t pmReserved = 0;
};
