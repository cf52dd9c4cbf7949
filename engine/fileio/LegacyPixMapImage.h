#pragma once

#include <cstddef>
#include <cstdint>

class BitmapImage;
struct PixMap;

// The image of an older pixel-map record's pixels (n bytes) by its pixel size: 1 (0 white,
// 1 black), 8 (grey, 0 white) or 32 (ARGB; forceOpaque sets every alpha to 255). Any other
// size, or a map whose bounds or rows do not fit the data, gives an image-less BitmapImage.
BitmapImage* MakeImageFromPixMap(
    const PixMap& map, const uint8_t* pixels, size_t n, bool forceOpaque);
