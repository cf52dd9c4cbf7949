/*
 * Turns raw pixel rows into a QImage held by a new BitmapImage. The entry point checks the bounds,
 * then picks a converter by pixel size. Each converter returns a null image when it cannot
 * allocate, and the 1-bit and 8-bit ones also when the data is too short.
 */
#include "engine/fileio/LegacyPixMapImage.h"

#include "engine/shapes/BitmapImage.h"
#include "engine/stream/PixMap.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// A side larger than this is taken for damage.
constexpr int kMaxSide = 32767;

QImage OneBitImage(const PixMap& map, int w, int h, const uint8_t* pixels, size_t n)
{
    // Rows are padded to whole 16-bit words: a width of 20 gives 35 / 16 = 2 words, so 4 bytes.
    const size_t rowLength = size_t((w + 15) / 16) * 2;
    const size_t stride = (w % 8 == 0) ? rowLength : size_t(map.rowBytes & 0x3FFF);
    // The last row needs its pixels but not its padding, so it counts as rowLength, not as a full
    // stride.
    if (stride < rowLength || stride * size_t(h - 1) + rowLength > n)
        return {};
    QImage image(w, h, QImage::Format_Mono);
    if (image.isNull())
        return {};
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const size_t copied = std::min(rowLength, size_t(image.bytesPerLine()));
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * stride, copied);
    return image;
}

QImage EightBitImage(int w, int h, const uint8_t* pixels, size_t n)
{
    if (size_t(w) * size_t(h) > n)
        return {};
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    QList<QRgb> greys(256);
    for (int k = 0; k < 256; ++k)
        greys[k] = qRgb(255 - k, 255 - k, 255 - k);
    image.setColorTable(greys);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * size_t(w), size_t(w));
    return image;
}

QImage ThirtyTwoBitImage(int w, int h, const uint8_t* pixels, size_t n, bool forceOpaque)
{
    // The stride comes from the data size, not from the map. With fewer than 4 bytes per pixel,
    // each row fills what it can and the rest keeps the transparent fill.
    const size_t stride = n / size_t(h);
    const size_t rowLength = std::min(size_t(w) * 4, stride);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + size_t(y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (size_t x = 0; x < rowLength / 4; ++x) {
            const uint8_t* p = row + x * 4;
            const int alpha = forceOpaque ? 255 : p[0];
            // Premultiplied: no component above its alpha.
            out[x] = qRgba(std::min<int>(p[1], alpha), std::min<int>(p[2], alpha),
                std::min<int>(p[3], alpha), alpha);
        }
    }
    return image;
}

} // namespace

// The result is never null, so callers must look at fImage to learn whether there is a picture.
BitmapImage* MakeImageFromPixMap(const PixMap& map, const uint8_t* pixels, size_t n, bool forceOpaque)
{
    auto* result = new BitmapImage;
    const int w = int(map.bounds.right) - map.bounds.left;
    const int h = int(map.bounds.bottom) - map.bounds.top;
    if (!pixels || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return result;
    switch (map.pixelSize) {
    case 1:
        result->fImage = OneBitImage(map, w, h, pixels, n);
        break;
    case 8:
        result->fImage = EightBitImage(w, h, pixels, n);
        break;
    case 32:
        result->fImage = ThirtyTwoBitImage(w, h, pixels, n, forceOpaque);
        break;
    default:
        break;
    }
    return result;
}
