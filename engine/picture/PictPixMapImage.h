#pragma once

#include <cstddef>
#include <cstdint>

class BitmapImage;
struct PixMap;

// The image of a pixel map's n bytes of pixels by its pixel size: 1 (0 white, 1 black), 8
// (grey, 0 white) or 32 (ARGB; forceOpaque sets every alpha to 255). Rows are taken at the
// map's rowBytes (the packed row length when it is 0). Any other size, empty bounds, or data
// too short for the rows gives an image-less BitmapImage.
BitmapImage* MakePictureImageFromPixMap(
    const PixMap& map, const uint8_t* pixels, size_t n, bool forceOpaque);
