#include "app/view/ZoomCode.h"

#include <cmath>

float ZoomCodeToFactor(uint16_t code)
{
    int16_t e;
    if ((code & 0x8000) == 0) {
        e = int16_t(((code & 0x1F) << 10) | (code >> 5));
    } else {
        const uint16_t bits
            = uint16_t(0x8000 | ((code & 0x1F) << 10) | ((uint16_t(~code) >> 5) & 0x3FF));
        e = int16_t(bits);
    }
    return std::exp2(float(e) / 1024.0f);
}

int16_t MaxZoomCodeForExtent(float side)
{
    // Also false for NaN and for the infinities of an empty extent.
    if (!(side >= 1.0f) || side > 4294967295.0f)
        return 0;
    const uint32_t m = uint32_t(side);
    uint32_t q = 0x1FFFC0u / m;
    int16_t k = 0;
    while (q > 1) {
        q >>= 1;
        ++k;
    }
    return k < kMaxZoomCode ? k : kMaxZoomCode;
}
