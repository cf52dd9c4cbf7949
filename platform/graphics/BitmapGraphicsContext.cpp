/*
 * Sets up a painter over a block of pixels, either the caller's or one allocated here, and copies
 * the pixels out as images. Create checks the layout, wraps the buffer in a QImage without copying
 * it, and attaches the painter through a vertical flip. Image, painter and buffer share the same
 * memory, so teardown has to run from painter to image to buffer.
 */
#include "platform/graphics/BitmapGraphicsContext.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxSide = 32767;

void FreeBuffer(void* buffer)
{
    std::free(buffer);
}

// Format_Invalid is the answer for a layout with no matching Qt format, and Create turns it into a
// null context.
QImage::Format FormatFor(std::size_t bitsPerComponent, const ColorSpace& space, BitmapInfo info)
{
    if (bitsPerComponent != 8)
        return QImage::Format_Invalid;
    const ImageAlphaInfo alpha = AlphaInfoOf(info);
    const BitmapInfo order = info & kBitmapByteOrderMask;
    switch (space.GetModel()) {
    case ColorSpace::Model::Monochrome:
        return alpha == ImageAlphaInfo::None ? QImage::Format_Grayscale8 : QImage::Format_Invalid;
    case ColorSpace::Model::RGB:
        // Qt's ARGB32 and RGB32 are words in the host's byte order, so they match a little-endian
        // layout only on a little-endian host. The RGBA8888 formats below are defined by byte
        // order in memory and need no such check.
        if (order == kBitmapByteOrder32Little && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            if (alpha == ImageAlphaInfo::PremultipliedFirst)
                return QImage::Format_ARGB32_Premultiplied;
            if (alpha == ImageAlphaInfo::NoneSkipFirst)
                return QImage::Format_RGB32;
        } else if (order == kBitmapByteOrderDefault || order == kBitmapByteOrder32Big) {
            if (alpha == ImageAlphaInfo::PremultipliedLast)
                return QImage::Format_RGBA8888_Premultiplied;
            if (alpha == ImageAlphaInfo::NoneSkipLast)
                return QImage::Format_RGBX8888;
        }
        return QImage::Format_Invalid;
    default:
        return QImage::Format_Invalid;
    }
}

} // namespace

std::unique_ptr<BitmapGraphicsContext> BitmapGraphicsContext::Create(void* data, std::size_t width,
    std::size_t height, std::size_t bitsPerComponent, std::size_t bytesPerRow,
    const ColorSpace& space, BitmapInfo info)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || space.IsNull())
        return nullptr;
    const QImage::Format format = FormatFor(bitsPerComponent, space, info);
    if (format == QImage::Format_Invalid)
        return nullptr;
    const std::size_t bytesPerPixel = format == QImage::Format_Grayscale8 ? 1 : 4;
    const std::size_t minRow = width * bytesPerPixel;
    if (bytesPerRow == 0)
        bytesPerRow = minRow;
    // Dividing instead of multiplying avoids overflow, and keeps bytesPerRow * height within
    // INT32_MAX for the allocation below.
    if (bytesPerRow < minRow || bytesPerRow > std::size_t(INT32_MAX) / height)
        return nullptr;

    std::unique_ptr<BitmapGraphicsContext> context(new BitmapGraphicsContext());
    uchar* buffer = static_cast<uchar*>(data);
    if (!buffer) {
        buffer = static_cast<uchar*>(std::calloc(bytesPerRow * height, 1));
        if (!buffer)
            return nullptr;
        context->fOwnsBuffer = true;
        if (format == QImage::Format_RGB32 || format == QImage::Format_RGBX8888) {
            // Opaque black, with the alpha byte Qt expects.
            for (std::size_t y = 0; y < height; ++y) {
                uchar* row = buffer + y * bytesPerRow;
                // In both formats the fourth byte of a pixel is the unused one here. Row padding
                // stays zero, and a caller's own buffer is not touched.
                for (std::size_t x = 0; x < width; ++x)
                    row[x * 4 + 3] = 0xFF;
            }
        }
    }
    context->fBuffer = buffer;
    context->fImage = QImage(buffer, int(width), int(height), qsizetype(bytesPerRow), format);
    if (context->fImage.isNull()) {
        if (context->fOwnsBuffer)
            std::free(buffer);
        context->fBuffer = nullptr;
        return nullptr;
    }
    context->fInfo = info;
    context->fSpace = space;
    if (!context->fPainter.begin(&context->fImage))
        return nullptr;
    // The flip sends user y to height - y: in a bitmap 100 high, y = 10 lands on 90 and y = 0 on
    // the bottom edge.
    context->Attach(&context->fPainter, QTransform(1, 0, 0, -1, 0, double(height)),
        {0, 0, double(width), double(height)}, AffineTransform {});
    return context;
}

BitmapGraphicsContext::~BitmapGraphicsContext()
{
    // The painter must end before its image goes, and the image before the buffer, which QImage
    // does not own.
    Detach();
    if (fPainter.isActive())
        fPainter.end();
    fImage = QImage();
    if (fOwnsBuffer)
        std::free(fBuffer);
}

Image BitmapGraphicsContext::CreateImage() const
{
    if (fImage.isNull())
        return {};
    // Lines still held back have to reach the pixels before they are copied.
    DrawHeldLines();
    const std::size_t bytes = std::size_t(fImage.bytesPerLine()) * std::size_t(fImage.height());
    auto* copy = static_cast<uchar*>(std::malloc(bytes));
    if (!copy)
        return {};
    std::memcpy(copy, fBuffer, bytes);
    // The new image takes over the copy and calls FreeBuffer when its last share goes, so it can
    // outlive this context.
    QImage image(copy, fImage.width(), fImage.height(), fImage.bytesPerLine(), fImage.format(),
        FreeBuffer, copy);
    if (image.isNull()) {
        std::free(copy);
        return {};
    }
    return Image(image);
}
