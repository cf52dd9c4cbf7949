#pragma once

#include "ui/panels/attributes/QLPPixelPattern.h"
#include "ui/panels/patterns/QLEditPatternWindowController.h"

#include <QPoint>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace pattern_test {

inline uint32_t Word(const QLPPixelPattern& p, int x, int y)
{
    return QLEditPatternWindowController::pixelWord(p, x, y);
}

inline void Set(QLPPixelPattern& p, int x, int y, uint32_t word)
{
    QLEditPatternWindowController::setPixelWord(p, x, y, word);
}

// A width x height pattern of one word, rows of four bytes a pixel.
inline QLPPixelPattern Filled(int width, int height, uint32_t word)
{
    QLPPixelPattern p;
    p.fWidth = uint32_t(width);
    p.fHeight = uint32_t(height);
    p.fRowBytes = int64_t(width) * 4;
    p.setPixels(std::make_unique<uint8_t[]>(size_t(p.pixelBytes())));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(p, x, y, word);
    return p;
}

// Each pixel its own word: x | y << 8 | 0x40 << 16, fourth byte 0xFF.
inline QLPPixelPattern Numbered(int width, int height)
{
    QLPPixelPattern p = Filled(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(p, x, y, uint32_t(x) | uint32_t(y) << 8 | 0x40u << 16 | 0xFF000000u);
    return p;
}

inline uint32_t NumberedWord(int x, int y)
{
    return uint32_t(x) | uint32_t(y) << 8 | 0x40u << 16 | 0xFF000000u;
}

// The middle of a grid cell in edit-view coordinates.
inline QPoint CellCentre(int x, int y, int step)
{
    return QPoint(x * step + step / 2, y * step + step / 2);
}

} // namespace pattern_test
