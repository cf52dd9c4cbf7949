#pragma once

#include <cstdint>

// An exact ratio of two signed 32-bit integers: drawing scales, unit ratios, grid steps.
struct LongRatio {
    int32_t fN;
    int32_t fD;
};

// Greatest common divisor of |a| and |b| by the binary method; 1 when either is 0.
int32_t GreatestCommonDivisor32(int32_t a, int32_t b);
int64_t GreatestCommonDivisor(int64_t a, int64_t b);
uint64_t GreatestCommonDivisorUnsigned(uint64_t a, uint64_t b);
