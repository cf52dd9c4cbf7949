/*
 * Builds a QImage from the raw pixel bytes of a pixel map and hands it back inside a new
 * BitmapImage. MakePictureImageFromPixMap checks the bounds and picks a builder by pixel size, and
 * the builder asks RowStride whether the n bytes hold h rows. A stride of 0 makes the builder give
 * a null image. The copy loops rely on that check for their source offsets, so a builder for
 * another depth needs it too.
 */
#include "engine/picture/PictPixMapImage.h"

#include "engine/shapes/BitmapImage.h"
#include "engine/stream/PixMap.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// A side larger than this is taken for damage.
constexpr int kMaxSide = 32767;

// The distance between rows, or 0 when the data does not hold h rows of rowLength bytes.
size_t RowStride(const PixMap& map, size_t rowLength, int h, size_t n)
{
    // QuickDraw keeps flags in the top bits of rowBytes, so they are masked off before the value
    // serves as a distance.
    size_t stride = size_t(map.rowBytes & 0x3FFF);
    if (stride == 0)
        stride = rowLength;
    // The last row needs only its own bytes, not a whole stride: with stride 10, rowLength 7 and h
    // 3, 27 bytes are enough. h must be at least 1, or h - 1 would wrap to a huge size.
    if (stride < rowLength || stride * size_t(h - 1) + rowLength > n)
        return 0;
    return stride;
}

QImage OneBitImage(const PixMap& map, int w, int h, const uint8_t* pixels, size_t n)
{
    const size_t rowLength = size_t((w + 15) / 16) * 2;
    // The size check asks only for the bytes that hold pixels (3 for w = 17), while rowLength is
    // rounded up to 16-bit words (4).
    const size_t stride = RowStride(map, size_t((w + 7) / 8), h, n);
    if (stride == 0)
        return {};
    QImage image(w, h, QImage::Format_Mono);
    if (image.isNull())
        return {};
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // The smallest of the three keeps a copy from running into the next source row or past the end
    // of the scan line.
    const size_t copied = std::min({rowLength, stride, size_t(image.bytesPerLine())});
    for (int y = 0; y < h; ++y) {
        uchar* out = image.scanLine(y);
        std::memset(out, 0, size_t(image.bytesPerLine()));
        // The last row may stop short of its word padding. With w = 17, stride 4, h = 2 and n = 7,
        // the second row has 3 bytes left, and its fourth stays 0 from the memset.
        const size_t available = std::min(copied, n - size_t(y) * stride);
        std::memcpy(out, pixels + size_t(y) * stride, available);
    }
    return image;
}

QImage EightBitImage(const PixMap& map, int w, int h, const uint8_t* pixels, size_t n)
{
    const size_t stride = RowStride(map, size_t(w), h, n);
    if (stride == 0)
        return {};
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    QList<QRgb> greys(256);
    for (int k = 0; k < 256; ++k)
        greys[k] = qRgb(255 - k, 255 - k, 255 - k);
    image.setColorTable(greys);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * stride, size_t(w));
    return image;
}

QImage ThirtyTwoBitImage(
    const PixMap& map, int w, int h, const uint8_t* pixels, size_t n, bool forceOpaque)
{
    const size_t stride = RowStride(map, size_t(w) * 4, h, n);
    if (stride == 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + size_t(y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            // The source bytes run alpha, red, green, blue. Colours are clamped rather than
            // scaled: alpha 100 with red 180 gives red 100.
            const int alpha = forceOpaque ? 255 : p[0];
            // Premultiplied: no component above its alpha.
            out[x] = qRgba(std::min<int>(p[1], alpha), std::min<int>(p[2], alpha),
                std::min<int>(p[3], alpha), alpha);
        }
    }
    return image;
}

} // namespace

BitmapImage* MakePictureImageFromPixMap(
    const PixMap& map, const uint8_t* pixels, size_t n, bool forceOpaque)
{
    auto* result = new BitmapImage;
    const int w = int(map.bounds.right) - map.bounds.left;
    const int h = int(map.bounds.bottom) - map.bounds.top;
    // The result is not null even when the input is refused here; callers have to look at fImage.
    if (!pixels || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return result;
    switch (map.pixelSize) {
    case 1:
        result->fImage = OneBitImage(map, w, h, pixels, n);
        break;
    case 8:
        result->fImage = EightBitImage(map, w, h, pixels, n);
        break;
    case 32:
        result->fImage = ThirtyTwoBitImage(map, w, h, pixels, n, forceOpaque);
        break;
    default:
        break;
    }
    return result;
}
