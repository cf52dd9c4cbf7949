/*
 * Holds a picture both as decoded pixels and, when it came from a stream, as the bytes read.
 * ReadFromStream fills the two together, and WriteToStream and GetStreamSize prefer the stored
 * bytes, encoding the pixels as PNG only when there are none. A picture that could not be decoded
 * is therefore still written back unchanged. CreateCropped draws the pixels into a new image
 * without stored bytes, so the crop gets encoded when it is written.
 */
#include "engine/shapes/BitmapImage.h"

#include "engine/geometry/LException.h"
#include "engine/stream/LStream.h"
#include "platform/graphics/Image.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <cstring>
#include <limits>
#include <utility>

QByteArray BitmapImage::EncodePNG() const
{
    // Empty bytes stand for both no image and a failed encoding, and WriteToStream then writes
    // length 0 for either.
    QByteArray bytes;
    if (fImage.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(fImage))
        bytes.clear();
    return bytes;
}

void BitmapImage::WriteToStream(LStream& stream) const
{
    const QByteArray png = fStoredBytes.isEmpty() ? EncodePNG() : fStoredBytes;
    // The margin of 4 leaves room for the length field that GetStreamSize adds: 2147483643 + 4 is
    // the largest int32.
    if (png.size() > std::numeric_limits<int32_t>::max() - 4)
        LException::Throw(kErrParam);
    const int32_t length = int32_t(png.size());
    stream << length;
    if (length)
        stream.WriteBlock(png.constData(), length);
}

void BitmapImage::ReadFromStream(LStream& stream)
{
    // Everything is reset before the first read, so a throw below leaves an empty image and not
    // the previous picture.
    fStreamSize = 0;
    fImage = QImage();
    fStoredBytes.clear();
    int32_t length;
    stream >> length;
    if (length == 0)
        return;
    // With 60 bytes left after the length field, 60 passes and 61 throws.
    if (length < 0 || length > int64_t(stream.GetLength()) - stream.GetMarker())
        LException::Throw(kErrReadError);
    QByteArray bytes(length, Qt::Uninitialized);
    stream.ReadBlock(bytes.data(), length);
    fImage = DecodePicture(bytes);
    fStoredBytes = std::move(bytes);
}

int32_t BitmapImage::GetStreamSize()
{
    // Zero means not computed yet. The 4 bytes of the length field keep a computed size from being
    // zero, even without an image.
    if (fStreamSize == 0)
        fStreamSize
            = int32_t(fStoredBytes.isEmpty() ? EncodePNG().size() : fStoredBytes.size()) + 4;
    return fStreamSize;
}

bool BitmapImage::IsSameImage(const BitmapImage& other) const
{
    const QImage& a = fImage;
    const QImage& b = other.fImage;
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull() && fStoredBytes == other.fStoredBytes;
    if (a.width() != b.width() || a.height() != b.height() || a.depth() != b.depth()
        || a.bytesPerLine() != b.bytesPerLine() || a.format() != b.format())
        return false;
    if (a.pixelFormat().redSize() != b.pixelFormat().redSize())
        return false;
    return a.sizeInBytes() == b.sizeInBytes()
        && std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

namespace {
// Drawing targets hold premultiplied alpha only.
QImage::Format CroppedFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32:
        return QImage::Format_ARGB32_Premultiplied;
    case QImage::Format_RGBA8888:
        return QImage::Format_RGBA8888_Premultiplied;
    case QImage::Format_RGBA64:
        return QImage::Format_RGBA64_Premultiplied;
    case QImage::Format_RGBA16FPx4:
        return QImage::Format_RGBA16FPx4_Premultiplied;
    case QImage::Format_RGBA32FPx4:
        return QImage::Format_RGBA32FPx4_Premultiplied;
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return QImage::Format_ARGB32_Premultiplied; // not a drawing target
    default:
        return format;
    }
}
} // namespace

BitmapImage* BitmapImage::CreateCropped(const CRect& crop, const CRect& placement) const
{
    if (fImage.isNull())
        return nullptr;
    // The 64-bit differences cannot overflow for extreme rectangle edges.
    const int64_t w = int64_t(crop.right) - crop.left;
    const int64_t h = int64_t(crop.bottom) - crop.top;
    if (w == fImage.width() && h == fImage.height())
        return nullptr;
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767)
        return nullptr;
    QImage target(int(w), int(h), CroppedFormat(fImage.format()));
    if (target.isNull())
        return nullptr;
    target.setColorSpace(fImage.colorSpace());
    // A new QImage has uninitialised pixels, and parts that placement does not cover must stay
    // transparent.
    target.fill(Qt::transparent);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The whole image is stretched over placement, and the target's borders do the cropping.
        // With a 100 by 100 image, a 50 by 50 crop and placement from left -10, top -20 to right
        // 90, bottom 80, columns 10 to 59 and rows 20 to 69 remain.
        const QRectF into(placement.left, placement.top,
            double(int64_t(placement.right) - placement.left),
            double(int64_t(placement.bottom) - placement.top));
        painter.drawImage(into, fImage);
    }
    // The caller owns the new image.
    return new BitmapImage(target);
}
