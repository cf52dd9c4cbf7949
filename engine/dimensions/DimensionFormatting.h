#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CSurfaceManager;

// Dimension texts hold at most this many bytes of UTF-8; tolerance texts at most 11.
constexpr size_t kDimTextMaxBytes = 255;
constexpr size_t kToleranceTextMaxBytes = 11;

// Cuts the text to at most maxBytes, never inside a UTF-8 character.
void TruncateUtf8(std::string& text, size_t maxBytes);

// The unit name of a display code: "in", "ft", "m", "dm", "cm", "mm", "'", "\"", then none.
const char* GetDimUnitName(int display);

// A length in world units as text by the distance display record. toleranceKind 1 and 2
// drop unit names; a round-off selector above 1 rounds to the layer's snap entry
// selector - 2.
std::string FormatDimValue(int toleranceKind, bool hideMetricUnits, int16_t roundOff,
    CSurfaceManager* surface, double value, DimUnitDS units);
// value rounded to the step of the layer's snap entry selector - 2 (halves up); unchanged
// without a step.
void RoundToSnapStep(CSurfaceManager* layer, int16_t selector, double& value);
std::string FormatDecimalDimValue(int display, double number, const DimUnitDS& units);
std::string FormatFractionalInches(double inches, const DimUnitDS& units);
std::string FormatFeetInchesFraction(double inches, const DimUnitDS& units);
std::string FormatFeetDecimalInches(double inches, const DimUnitDS& units);

// Angles in degrees by the layer's angle code and places (decimal degrees without a layer).
std::string FormatAngleValue(bool wholeDegrees, CSurfaceManager* layer, float degrees);
// Code 0 decimal degrees, -1 degrees and minutes, -2 with seconds, a positive count: that
// many units to the turn.
std::string FormatAngleText(bool wholeDegrees, int16_t code, int16_t places, float degrees);
// Removes the first "0" that stands before "." ahead of any other digit: 0.5 becomes .5.
void StripLeadingZero(std::string& text);

// The two tolerance texts of a dimension of the type (kind 1 symmetric, 2 plus and minus,
// 3 limits), each at most 11 bytes.
void BuildToleranceTexts(int dimensionType, int toleranceKind, std::string& text1,
    std::string& text2, CSurfaceManager* layer, float value, float tolerance1, float tolerance2);
std::string FormatToleranceValue(int dimensionType, int toleranceKind, const std::string& prefix,
    CSurfaceManager* layer, float tolerance);
// Symbol type 1 puts "R" (radius, type 69) or "Ø" in front, 2 appends "R" or "D".
void AddRadiusDiameterSymbol(int dimensionType, int symbolType, std::string& text);
