#pragma once

#include <cstdint>

// A zoom code carries a base-2 exponent in 1/1024 steps, rotated so that the integer part
// sits in the low 5 bits; whole powers of two are the exponent itself (0 is 1:1, 6 is x64,
// 0xFFFF is x1/2).
float ZoomCodeToFactor(uint16_t code);
