#pragma once

#include "platform/graphics/QtGraphicsContext.h"

#include <QImage>

#include <cstddef>
#include <memory>

// A context over a bitmap in memory: origin at the bottom left, y up; the first row in memory
// is the top one. Layouts: 8-bit grey without alpha, and 32-bit RGB (8 bits a component) with
// premultiplied alpha or a skipped byte, first in a little-endian word or last in memory order.
class BitmapGraphicsContext : public QtGraphicsContext {
public:
    // data: the caller's buffer of bytesPerRow × height bytes, kept and drawn into; null to
    // have the context allocate a cleared one. bytesPerRow 0 takes the least. Null when the
    // layout is not supported, a size is 0 or above 32767, or the rows do not fit.
    static std::unique_ptr<BitmapGraphicsContext> Create(void* data, std::size_t width,
        std::size_t height, std::size_t bitsPerComponent, std::size_t bytesPerRow,
        const ColorSpace& space, BitmapInfo info);
    ~BitmapGraphicsContext() override;

    std::size_t GetWidth() const { return std::size_t(fImage.width()); }
    std::size_t GetHeight() const { return std::size_t(fImage.height()); }
    std::size_t GetBitsPerComponent() const { return 8; }
    std::size_t GetBitsPerPixel() const { return std::size_t(fImage.depth()); }
    std::size_t GetBytesPerRow() const { return std::size_t(fImage.bytesPerLine()); }
    BitmapInfo GetBitmapInfo() const { return fInfo; }
    ColorSpace GetColorSpace() const { return fSpace; }
    // The pixels as drawn so far.
    void* GetData() const
    {
        DrawHeldLines();
        return fBuffer;
    }
    // The bitmap as a Qt image over the same memory; it changes as the context draws.
    const QImage& GetQImage() const
    {
        DrawHeldLines();
        return fImage;
    }

    // An image of a copy of the pixels, in the same layout.
    Image CreateImage() const;

private:
    BitmapGraphicsContext() = default;

    QImage fImage;
    uchar* fBuffer = nullptr;
    bool fOwnsBuffer = false;
    BitmapInfo fInfo = 0;
    ColorSpace fSpace;
    QPainter fPainter;
};
