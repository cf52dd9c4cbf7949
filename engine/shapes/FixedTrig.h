#pragma once

#include "engine/geometry/FixedPoint.h"

// Sine, cosine and arc tangent in fixed point: angles are 16.16 radians, sines and cosines
// 2.30 fractions. The sine and cosine are exact (0 or ±1) at the 16.16 values nearest to the
// multiples of a right angle.

inline constexpr Fixed kFixedOne = 0x10000;
inline constexpr Fract kFractOne = 0x40000000;

Fract FracSin(Fixed angle);
Fract FracCos(Fixed angle);
// The direction of (h, v) as 16.16 radians in (-pi, pi]; 0 for (0, 0).
Fixed FixATan2(double h, double v);

// Conversions, rounded to the nearest and saturating at the 32-bit limits; NaN gives 0.
Fixed X2Fix(double value);
double Fix2X(Fixed value);
Fract X2Frac(double value);
double Frac2X(Fract value);
