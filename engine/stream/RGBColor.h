#pragma once

#include <cstdint>

// A legacy colour: red, green and blue from 0 to 65535.
struct RGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};
