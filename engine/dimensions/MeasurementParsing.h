#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <cstdint>

// A typed distance ("12", "12 cm", "2' 3-1/2in", "3/4") in internal units of 1/254 inch; a
// bare number is in the display unit of the record. Not-a-number when it is no distance.
double ParseDistanceString(const char* text, const DimUnitDS& units);

// A typed angle in degrees: with a positive unit a number of units per full circle, else
// degrees, minutes and seconds with their marks. Normalized: the whole degrees modulo 360.
// True when the whole text was read.
bool ParseAngleString(const char* text, int16_t unit, float* angle, bool normalized = false);
