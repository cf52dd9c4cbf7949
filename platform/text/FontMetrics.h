#pragma once

#include "platform/text/Font.h"

#include <QString>

// Design metrics of a font at its point size, from the QRawFont of the installed family
// drawn for it (text space: 1 unit = 1 point), cached per (name, size, traits).
struct FontMetrics {
    double ascent = 0;
    double descent = 0; // positive, below the baseline
    double leading = 0;
    double capHeight = 0;
    double xHeight = 0;
    double unitsPerEm = 0;
    double underlinePosition = 0; // below the baseline, positive
    double lineThickness = 0;

    // ascent + descent + leading.
    double LineHeight() const { return ascent + descent + leading; }

    static FontMetrics For(const Font& font);
    // The advance width of text in that font, as the layout manager lays it out on one line
    // (no wrapping).
    static double Width(const Font& font, const QString& text);
    // Drops the cache (after fonts were added to the application).
    static void ClearCache();
};
