#pragma once

// The value types the graphics context speaks in: points, sizes and rectangles of doubles.

#include <algorithm>
#include <cmath>

struct GPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const GPoint&, const GPoint&) = default;
};

struct GSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const GSize&, const GSize&) = default;
};

// Origin and size; the size may be negative, Standardized() makes it positive.
struct GRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double MinX() const { return std::min(x, x + width); }
    double MaxX() const { return std::max(x, x + width); }
    double MinY() const { return std::min(y, y + height); }
    double MaxY() const { return std::max(y, y + height); }
    double MidX() const { return x + width / 2; }
    double MidY() const { return y + height / 2; }
    bool IsEmpty() const { return width == 0 || height == 0; }
    GRect Standardized() const { return {MinX(), MinY(), std::fabs(width), std::fabs(height)}; }

    friend bool operator==(const GRect&, const GRect&) = default;
};
