/*
 * Undoes the rotation of a zoom code and raises 2 to the resulting exponent.
 */
#include "engine/geometry/ZoomCode.h"

#include <cmath>

float ZoomCodeToFactor(uint16_t code)
{
    int16_t e;
    if ((code & 0x8000) == 0) {
        e = int16_t(((code & 0x1F) << 10) | (code >> 5));
    } else {
        // Negative codes store the fraction bits inverted: 0xFFFF becomes 0xFC00, which is -1024
        // and gives 0.5.
        const uint16_t bits
            = uint16_t(0x8000 | ((code & 0x1F) << 10) | ((uint16_t(~code) >> 5) & 0x3FF));
        e = int16_t(bits);
    }
    return std::exp2(float(e) / 1024.0f);
}
