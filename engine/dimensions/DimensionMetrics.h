#pragma once

#include <QString>

#include <string>

class CSurfaceManager;
class IS;

// Font metrics of dimension texts. Fonts are given by name (UTF-8) and point size; every
// result is a whole number returned as a float, 0 for an empty name.
float GetFontLineHeight(const std::string& fontName, float size);
float GetFontDescent(const std::string& fontName, float size);
// The natural width of the text laid out on one line in that font, truncated; 0 for an
// empty text.
float MeasureTextWidth(const QString& text, const std::string& fontName, float size);
// The same for UTF-8 texts, taken as a 16-bit integer.
float MeasureStr255Width(const std::string& text, const std::string& fontName, float size);
float MeasureStringWidth(const std::string& text, const std::string& fontName, float size);
// The size zoomed (with the imaging system's zoom, else the surface's) and scaled for output
// when asked, times the surface's unit conversion, + 0.5; callers truncate it.
float GetEffectiveFontSize(
    const std::string& fontName, bool zoom, CSurfaceManager* surface, IS* is, float size);
// A neutral hook of the dimension layouts.
double PassThroughValue(float value);
// Drops the cached widths.
void ClearDimensionMetricsCache();
