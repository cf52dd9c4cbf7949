#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <cstddef>
#include <cstdint>

// Texts longer than this many bytes are no measurement.
constexpr size_t kMaxMeasurementTextBytes = 255;
// A digit run longer than this makes the text no measurement.
constexpr int kMaxParsedDigits = 18;
// Internal units per typed unit for the display codes metres to decimal feet; other codes
// take inches (254).
constexpr double kDistanceUnitScales[] = {10000, 1000, 100, 10, 3048};

// A typed distance ("12", "12 cm", "2' 3-1/2in", "3/4") in internal units of 1/254 inch; a
// bare number is in the display unit of the record. Not-a-number when it is no distance.
double ParseDistanceString(const char* text, const DimUnitDS& units);

// A typed angle in degrees: with a positive unit a number of units per full circle, else
// degrees, minutes and seconds with their marks. Normalized: the whole degrees modulo 360.
// True when the whole text was read.
bool ParseAngleString(const char* text, int16_t unit, float* angle, bool normalized = false);
bool ParseAngleStringNormalized(const char* text, int16_t unit, float* angle);
