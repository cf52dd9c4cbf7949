#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>

// Lengths with an overflow guard: components beyond +-65530 are scaled down by 2^17 first.
float PointLength(const CoordPoint& vector);
double PointLengthDouble(const CoordPoint& vector);
float PointDistance(const CoordPoint& a, const CoordPoint& b);
double CoordPointDistance(const CoordPoint& a, const CoordPoint& b);
double SafeHypot(double a, double b);
double DPointDistance(const DPoint& a, const DPoint& b);

// Mapping between rectangles given in two-point form (the core of every resize).
bool ScalePointByRectRatio(CoordPoint& p, const CoordRect& src, const CoordRect& dst);
void MapPointBetweenRects(CoordPoint& p, const CoordRect& src, const CoordRect& dst);
// As above, but a dimension left unchanged takes the magnitude of the other one's ratio.
bool ScalePointByRectRatioSigned(CoordPoint& p, const CoordRect& src, const CoordRect& dst);
void MapPointBetweenRectsSigned(CoordPoint& p, const CoordRect& src, const CoordRect& dst);

// The 80-bit extended format: sign and biased exponent, then a 64-bit mantissa with its
// integer bit, most significant word first.
struct Extended80 {
    uint16_t exp = 0;
    uint16_t man[4] = {};
};
Extended80 DoubleToExtended80(double x);

int64_t ScaleAndRound(int n, float f);
double SixSignificantDigits(float x);
bool PointsNearlyEqual(const CoordPoint& p, const CoordPoint& q, float scale);

// Zeroes the smaller component (h on a tie).
void ConstrainToDominantAxis(CoordPoint& vector);
// Moves p onto the horizontal, the vertical or a 45-degree diagonal through anchor.
void ConstrainToAxisOrDiagonal(CoordPoint& p, const CoordPoint& anchor);
