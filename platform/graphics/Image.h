#pragma once

#include "platform/graphics/ColorSpace.h"
#include "platform/graphics/GraphicsGeometry.h"
#include "platform/graphics/GraphicsTypes.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <memory>

// A shared, immutable image. Its pixels are held in one of the layouts a context can draw
// directly (8-bit grey, 1- and 8-bit indexed, 24-bit RGB, 32-bit RGB with or without alpha);
// the queries describe that layout exactly, so the bytes of CopyData() follow them.
class Image {
public:
    Image() = default; // no image

    // Takes the pixels of a Qt image, converted to a layout of the list above when needed.
    explicit Image(const QImage& image, bool shouldInterpolate = true);

    // An image over a copy of raw pixel bytes; rows start bytesPerRow apart, the first row is
    // the top. Null when the layout is not one of those above, a size is 0, the rows do not
    // fit in bytesPerRow or the data is shorter than the rows.
    static Image Create(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
        std::size_t bitsPerPixel, std::size_t bytesPerRow, const ColorSpace& space, BitmapInfo info,
        const void* data, std::size_t dataLength, bool shouldInterpolate = true);

    // Decodes any format Qt reads; null when the data is not an image.
    static Image FromEncodedData(const QByteArray& data);

    bool IsNull() const { return !fData; }
    std::size_t GetWidth() const;
    std::size_t GetHeight() const;
    std::size_t GetBitsPerComponent() const;
    std::size_t GetBitsPerPixel() const;
    std::size_t GetBytesPerRow() const;
    BitmapInfo GetBitmapInfo() const;
    ImageAlphaInfo GetAlphaInfo() const { return AlphaInfoOf(GetBitmapInfo()); }
    ColorSpace GetColorSpace() const;
    bool GetShouldInterpolate() const;

    // Bytes per row × height bytes of pixels, first row first.
    QByteArray CopyData() const;

    // The part inside rect (pixels, origin at the top left), the rectangle first made integral
    // and cut to the image; null when nothing is left.
    Image CreateWithImageInRect(const GRect& rect) const;

    // The image encoded by Qt's writer for the format ("png", "jpg", ...); empty on failure.
    // quality is 0...100, or -1 for the writer's default.
    QByteArray EncodedData(const char* format, int quality = -1) const;
    QByteArray PNGRepresentation() const { return EncodedData("png"); }
    QByteArray JPEGRepresentation(int quality = 90) const;

    const QImage& ToQImage() const;

    // Same object.
    bool operator==(const Image& other) const { return fData == other.fData; }

private:
    struct Data;
    explicit Image(std::shared_ptr<const Data> data)
        : fData(std::move(data))
    {
    }
    static Image FromNormalized(const QImage& image, ColorSpace space, bool shouldInterpolate);

    std::shared_ptr<const Data> fData;
};

// Pictures up to this many pixels a side, taking up to this much memory, are decoded: the
// platform reader's default limit refuses pictures that drawings hold.
constexpr int kMaxPictureSide = 32767;
constexpr int kPictureDecodeLimitMB = 2048;
// Decodes a picture in any format Qt reads, within the bounds above; null when the data is
// not a picture or one beyond them.
QImage DecodePicture(const QByteArray& data);
