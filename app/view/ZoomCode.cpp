#include "app/view/ZoomCode.h"

#include <cmath>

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
