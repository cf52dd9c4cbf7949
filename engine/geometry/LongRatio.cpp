#include "engine/geometry/LongRatio.h"

#include <bit>

namespace {

uint64_t Magnitude(int64_t x)
{
    // Negating in unsigned arithmetic keeps the most negative value representable.
    return x < 0 ? uint64_t(0) - uint64_t(x) : uint64_t(x);
}

} // namespace

uint64_t GreatestCommonDivisorUnsigned(uint64_t a, uint64_t b)
{
    if (a == 0 || b == 0)
        return 1;
    const int shift = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) {
            const uint64_t t = a;
            a = b;
            b = t;
        }
        b -= a;
    } while (b != 0);
    return a << shift;
}

int64_t GreatestCommonDivisor(int64_t a, int64_t b)
{
    // The only result that does not fit is 2^63 itself (both arguments the most negative value).
    return int64_t(GreatestCommonDivisorUnsigned(Magnitude(a), Magnitude(b)));
}

int32_t GreatestCommonDivisor32(int32_t a, int32_t b)
{
    return int32_t(GreatestCommonDivisorUnsigned(Magnitude(a), Magnitude(b)));
}
