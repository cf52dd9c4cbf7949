#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

// 16.16 fixed point: a signed 32-bit integer whose value is integer / 65536.
using Fixed = int32_t;
// 2.30 fixed point.
using Fract = int32_t;

// A pair of 16.16 coordinates, v first.
struct FixedPoint {
    Fixed v = 0;
    Fixed h = 0;
};

void MakeFixed(Fixed& out, int32_t raw);
// value *= fixed / 65536, the product taken in double.
void MultiplyByFixed(float& value, Fixed fixed);
// A 2.30 fraction as 16.16, rounded to the nearest.
Fixed Frac2Fix(Fract fract);
void Frac2FixInto(Fixed& out, Fract fract);
// The integer part of a value the caller has already multiplied by 65536 and offset by 0.5;
// saturates at the 32-bit limits.
void SetFixedFromDouble(Fixed& out, double value);
void FixedPointToCoordPoint(CoordPoint& out, const FixedPoint& pair);

// The factor by which legacy coordinates are multiplied as they are read (the layer's unit
// conversion times its scale ratio); process-wide, 1 until a reader sets it.
double GetLegacyCoordinateFactor();
void SetLegacyCoordinateFactor(double factor);
