/*
 * Pairs a Qt image with the colour space, bitmap info and bit depths that describe its stored
 * pixels. Qt images enter through Normalized, which brings them to a layout LayoutOf can describe;
 * raw buffers through Create, which picks a Qt format and reorders bytes where no format fits;
 * encoded bytes through DecodePicture. A failure on any of these paths gives an Image without
 * data, for which the getters return zero or empty values. Pixels and description must stay in
 * step: a step that rearranges bytes has to update the bitmap info too.
 */
#include "platform/graphics/Image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The fields describe the bytes as image holds them, which after a rearrangement in Create is not
// how the caller passed them.
struct Image::Data {
    QImage image;
    ColorSpace space;
    BitmapInfo info = 0;
    std::size_t bitsPerComponent = 8;
    std::size_t bitsPerPixel = 32;
    bool interpolate = true;
};

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Qt's RGB32 and ARGB32 formats are 32-bit words in host order, so their byte order flag depends
// on the machine. The RGBA8888 formats are defined byte by byte and use the default order instead.
constexpr BitmapInfo kNative32 = kBitmapByteOrder32Little;
#else
constexpr BitmapInfo kNative32 = kBitmapByteOrder32Big;
#endif

struct Layout {
    std::size_t bitsPerComponent;
    std::size_t bitsPerPixel;
    BitmapInfo info;
};

// The layouts kept as they are; false for every other Qt format.
bool LayoutOf(QImage::Format format, Layout& out)
{
    switch (format) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
        out = {8, 8, MakeBitmapInfo(ImageAlphaInfo::None)};
        return true;
    // The leftmost pixel is the highest bit. Format_MonoLSB runs the other way, so it has no case
    // here and Normalized converts it.
    case QImage::Format_Mono:
        out = {1, 1, MakeBitmapInfo(ImageAlphaInfo::None)};
        return true;
    case QImage::Format_RGB888:
        out = {8, 24, MakeBitmapInfo(ImageAlphaInfo::None)};
        return true;
    case QImage::Format_RGB32:
        out = {8, 32, MakeBitmapInfo(ImageAlphaInfo::NoneSkipFirst, kNative32)};
        return true;
    case QImage::Format_ARGB32:
        out = {8, 32, MakeBitmapInfo(ImageAlphaInfo::First, kNative32)};
        return true;
    case QImage::Format_ARGB32_Premultiplied:
        out = {8, 32, MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kNative32)};
        return true;
    case QImage::Format_RGBX8888:
        out = {8, 32, MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast)};
        return true;
    case QImage::Format_RGBA8888:
        out = {8, 32, MakeBitmapInfo(ImageAlphaInfo::Last)};
        return true;
    case QImage::Format_RGBA8888_Premultiplied:
        out = {8, 32, MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast)};
        return true;
    default:
        return false;
    }
}

// An indexed colour space keeps three bytes per colour and has no room for alpha, so an image
// whose table needs it cannot stay indexed. An empty table counts as opaque.
bool TableHasAlpha(const QImage& image)
{
    for (QRgb c : image.colorTable()) {
        if (qAlpha(c) != 255)
            return true;
    }
    return false;
}

QImage Normalized(const QImage& image)
{
    Layout layout;
    const QImage::Format format = image.format();
    if (format == QImage::Format_MonoLSB)
        return TableHasAlpha(image) ? image.convertToFormat(QImage::Format_ARGB32)
                                    : image.convertToFormat(QImage::Format_Mono);
    // Must come before LayoutOf, which accepts both formats without looking at their tables; the
    // table's alpha would then be missing from the colour space.
    if ((format == QImage::Format_Mono || format == QImage::Format_Indexed8)
        && TableHasAlpha(image))
        return image.convertToFormat(QImage::Format_ARGB32);
    if (LayoutOf(format, layout))
        return image;
    // What is left has no layout here and goes to 8 bits per component, as Format_RGB16 does to
    // RGB32.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Keeping the premultiplication the image already has avoids a needless multiply or divide of
    // its colours, which would round them.
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    return image.convertToFormat(
        premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
}

ColorSpace SpaceFromTable(const QImage& image)
{
    const QList<QRgb> colors = image.colorTable();
    if (colors.isEmpty())
        return ColorSpace::CreateDeviceRGB();
    std::vector<uint8_t> table;
    table.reserve(std::size_t(colors.size()) * 3);
    for (QRgb c : colors) {
        table.push_back(uint8_t(qRed(c)));
        table.push_back(uint8_t(qGreen(c)));
        table.push_back(uint8_t(qBlue(c)));
    }
    // The second argument is the highest index, not the count: 2 colours give 1, and 256 or more
    // give 255, the largest value an 8-bit pixel can hold.
    return ColorSpace::CreateIndexed(ColorSpace::CreateDeviceRGB(),
        int(std::min<qsizetype>(colors.size(), 256)) - 1, table.data());
}

ColorSpace SpaceOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return ColorSpace::CreateDeviceGray();
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
        return SpaceFromTable(image);
    default:
        return ColorSpace::CreateDeviceRGB();
    }
}

// The colour table of an indexed space padded to `entries` with its last colour, so that no
// pixel value reads past it.
QList<QRgb> ColorTableOf(const ColorSpace& space, int entries)
{
    QList<QRgb> colors;
    const std::vector<uint8_t>& table = space.GetColorTable();
    // A monochrome base has one byte per entry; otherwise three are read, so entry 5 starts at
    // byte 15.
    const bool gray = space.GetBaseColorSpace().GetModel() == ColorSpace::Model::Monochrome;
    const int count = space.GetColorTableCount();
    for (int i = 0; i < count && i < entries; ++i) {
        if (gray) {
            const int g = table[std::size_t(i)];
            colors.push_back(qRgb(g, g, g));
        } else {
            const std::size_t k = std::size_t(i) * 3;
            colors.push_back(qRgb(table[k], table[k + 1], table[k + 2]));
        }
    }
    // A space without colours is padded with black. With 2 colours and 256 entries, the second
    // colour fills the remaining 254.
    const QRgb last = colors.isEmpty() ? qRgb(0, 0, 0) : colors.back();
    while (colors.size() < entries)
        colors.push_back(last);
    return colors;
}

// Pairs with the calloc in Create. Qt calls it when the last QImage sharing the buffer is gone.
void FreeBuffer(void* buffer)
{
    std::free(buffer);
}

} // namespace

Image::Image(const QImage& image, bool shouldInterpolate)
{
    if (image.isNull())
        return;
    // The space comes from the normalized image, not the original: a translucent indexed image is
    // ARGB32 by now and needs an RGB space rather than an indexed one.
    const QImage normalized = Normalized(image);
    *this = FromNormalized(normalized, SpaceOf(normalized), shouldInterpolate);
}

// The caller must pass a space that suits the image's format; only the format is checked, and one
// that LayoutOf does not know gives an empty Image.
Image Image::FromNormalized(const QImage& image, ColorSpace space, bool shouldInterpolate)
{
    Layout layout;
    if (image.isNull() || !LayoutOf(image.format(), layout))
        return {};
    auto data = std::make_shared<Data>();
    data->image = image;
    data->space = std::move(space);
    data->info = layout.info;
    data->bitsPerComponent = layout.bitsPerComponent;
    data->bitsPerPixel = layout.bitsPerPixel;
    data->interpolate = shouldInterpolate;
    return Image(std::move(data));
}

// Checks the sizes, chooses a Qt format, then copies the pixels and fixes them in the copy, so the
// caller's buffer is neither changed nor needed after the return. A combination without a matching
// format gives an empty Image; nothing is converted to another depth.
Image Image::Create(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
    std::size_t bitsPerPixel, std::size_t bytesPerRow, const ColorSpace& space, BitmapInfo info,
    const void* data, std::size_t dataLength, bool shouldInterpolate)
{
    if (!data || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || space.IsNull())
        return {};
    // Dividing the limit instead of multiplying the width keeps width * bitsPerPixel + 7 from
    // wrapping around below.
    if (bitsPerPixel == 0 || width > (SIZE_MAX - 7) / bitsPerPixel)
        return {};
    // Rounded up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes.
    const std::size_t minRow = (width * bitsPerPixel + 7) / 8;
    // Also bounds bytesPerRow * height by INT_MAX, so the size computations that follow cannot
    // overflow.
    if (bytesPerRow < minRow || bytesPerRow > std::size_t(INT_MAX) / height)
        return {};
    // The last row may end without its padding. Ten 24-bit pixels take 30 bytes; with 32 bytes per
    // row and 3 rows, 2 * 32 + 30 = 94 bytes are enough, not 96.
    const std::size_t needed = bytesPerRow * (height - 1) + minRow;
    if (dataLength < needed)
        return {};

    // Choose the Qt layout, and how the bytes must be rearranged for it.
    enum class Rework { None, SetFirstByte, SetLastByte, ReverseBytes };
    QImage::Format format = QImage::Format_Invalid;
    Rework rework = Rework::None;
    bool forceOpaque = false;
    const ColorSpace::Model model = space.GetModel();
    const ImageAlphaInfo alpha = AlphaInfoOf(info);
    const BitmapInfo order = info & kBitmapByteOrderMask;
    const bool little = order == kBitmapByteOrder32Little;
    // Other values of the byte order bits are refused for every depth, even for 8-bit and 1-bit
    // pixels, where the order is not looked at again.
    if (order != kBitmapByteOrderDefault && order != kBitmapByteOrder32Little
        && order != kBitmapByteOrder32Big)
        return {};
    const bool noAlpha = alpha == ImageAlphaInfo::None;

    if (model == ColorSpace::Model::Monochrome && bitsPerComponent == 8 && bitsPerPixel == 8
        && noAlpha) {
        format = QImage::Format_Grayscale8;
    } else if ((model == ColorSpace::Model::Indexed || model == ColorSpace::Model::Monochrome)
        && bitsPerComponent == 1 && bitsPerPixel == 1 && noAlpha) {
        // Gray and indexed 1-bit images share this format; the colour table set at the end tells
        // them apart.
        format = QImage::Format_Mono;
    } else if (model == ColorSpace::Model::Indexed && bitsPerComponent == 8 && bitsPerPixel == 8
        && noAlpha) {
        format = QImage::Format_Indexed8;
    } else if (model == ColorSpace::Model::RGB && bitsPerComponent == 8 && bitsPerPixel == 24
        && noAlpha && order == kBitmapByteOrderDefault) {
        format = QImage::Format_RGB888;
    } else if (model == ColorSpace::Model::RGB && bitsPerComponent == 8 && bitsPerPixel == 32) {
        // Components in memory, first byte first: big (default) order keeps the named order,
        // little order reverses it.
        const bool alphaFirstInMemory
            = (alpha == ImageAlphaInfo::PremultipliedFirst || alpha == ImageAlphaInfo::First
                  || alpha == ImageAlphaInfo::NoneSkipFirst)
            != little;
        const bool premultiplied = alpha == ImageAlphaInfo::PremultipliedFirst
            || alpha == ImageAlphaInfo::PremultipliedLast;
        const bool skip
            = alpha == ImageAlphaInfo::NoneSkipFirst || alpha == ImageAlphaInfo::NoneSkipLast;
        if (noAlpha || alpha == ImageAlphaInfo::Only)
            return {};
        // Little order turns the named order round: PremultipliedFirst is B G R A in memory with
        // little order and A R G B with the default, while PremultipliedLast with little order is
        // A B G R.
        const bool rgbaInMemory = !alphaFirstInMemory && !little; // R G B A
        const bool bgraInMemory = !alphaFirstInMemory && little; // B G R A
        if (rgbaInMemory) {
            format = skip
                ? QImage::Format_RGBX8888
                : (premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
            forceOpaque = skip;
        } else if (bgraInMemory) {
            // The 32-bit little-endian word 0xAARRGGBB: Qt's native ARGB32 layouts.
            format = skip
                ? QImage::Format_RGB32
                : (premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
            forceOpaque = skip;
        } else {
            // Alpha first in memory (A R G B or A B G R): reverse the bytes of each pixel.
            rework = Rework::ReverseBytes;
            forceOpaque = skip;
            if (!little) {
                // A R G B becomes B G R A.
                format = skip
                    ? QImage::Format_RGB32
                    : (premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
                // The alpha keeps its name, since B G R A read as a little-endian word has alpha
                // in the high byte again; only the byte order changes.
                info = MakeBitmapInfo(alpha, kBitmapByteOrder32Little);
            } else {
                // A B G R becomes R G B A.
                format = skip ? QImage::Format_RGBX8888
                              : (premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                               : QImage::Format_RGBA8888);
                // Only alpha named last reaches this branch, so the value equals the one passed
                // in. What changes is the order: R G B A in memory is the default one.
                const ImageAlphaInfo last = skip ? ImageAlphaInfo::NoneSkipLast
                    : premultiplied              ? ImageAlphaInfo::PremultipliedLast
                                                 : ImageAlphaInfo::Last;
                info = MakeBitmapInfo(last);
            }
        }
        // On a big-endian host the ARGB32 words would lie in memory the other way round from the
        // bytes prepared here, so only the formats defined byte by byte go on.
        if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN && format != QImage::Format_RGBX8888
            && format != QImage::Format_RGBA8888 && format != QImage::Format_RGBA8888_Premultiplied)
            return {};
    }
    if (format == QImage::Format_Invalid)
        return {};

    const std::size_t total = bytesPerRow * height;
    // Zeroed because CopyData hands out whole rows: in the 94 of 96 bytes example the last 2 are
    // never copied from the caller, yet can be read later.
    auto* buffer = static_cast<uchar*>(std::calloc(total, 1));
    if (!buffer)
        return {};
    // Not total: the caller's buffer is only known to hold needed bytes.
    std::memcpy(buffer, data, needed);
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBX8888
        || format == QImage::Format_RGBA8888 || format == QImage::Format_RGBA8888_Premultiplied) {
        // Qt's opaque layouts need an alpha byte of 255: the fourth byte in memory for RGBX,
        // the high byte of the word for RGB32.
        const std::size_t alphaByte
            = (format == QImage::Format_RGBX8888 || Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? 3 : 0;
        for (std::size_t y = 0; y < height; ++y) {
            uchar* row = buffer + y * bytesPerRow;
            for (std::size_t x = 0; x < width; ++x) {
                uchar* px = row + x * 4;
                // The bytes 80 10 20 30, read as A R G B, become 30 20 10 80, which is B G R A.
                if (rework == Rework::ReverseBytes) {
                    std::swap(px[0], px[3]);
                    std::swap(px[1], px[2]);
                }
                // After the swap, not before: a skipped byte that came first in memory reaches its
                // final place only once the pixel is reversed.
                if (forceOpaque)
                    px[alphaByte] = 255;
            }
        }
    }
    // The buffer is passed twice, as the pixels and as the argument for FreeBuffer; from here on
    // the QImage owns it.
    QImage image(
        buffer, int(width), int(height), qsizetype(bytesPerRow), format, FreeBuffer, buffer);
    // A null image has not taken the buffer over, so it is freed by hand.
    if (image.isNull()) {
        std::free(buffer);
        return {};
    }
    if (format == QImage::Format_Indexed8) {
        image.setColorTable(ColorTableOf(space, 256));
    } else if (format == QImage::Format_Mono) {
        if (model == ColorSpace::Model::Monochrome) {
            // A gray space has no table of its own: bit 0 is black and bit 1 white.
            image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        } else {
            image.setColorTable(ColorTableOf(space, 2));
        }
    }
    auto result = std::make_shared<Data>();
    result->image = image;
    result->space = space;
    // The local info, which the byte reversal may have rewritten, so that it matches the stored
    // pixels.
    result->info = info;
    result->bitsPerComponent = bitsPerComponent;
    result->bitsPerPixel = bitsPerPixel;
    result->interpolate = shouldInterpolate;
    return Image(std::move(result));
}

Image Image::FromEncodedData(const QByteArray& data)
{
    const QImage image = DecodePicture(data);
    if (image.isNull())
        return {};
    return Image(image);
}

std::size_t Image::GetWidth() const
{
    return fData ? std::size_t(fData->image.width()) : 0;
}

std::size_t Image::GetHeight() const
{
    return fData ? std::size_t(fData->image.height()) : 0;
}

std::size_t Image::GetBitsPerComponent() const
{
    return fData ? fData->bitsPerComponent : 0;
}

std::size_t Image::GetBitsPerPixel() const
{
    return fData ? fData->bitsPerPixel : 0;
}

std::size_t Image::GetBytesPerRow() const
{
    return fData ? std::size_t(fData->image.bytesPerLine()) : 0;
}

BitmapInfo Image::GetBitmapInfo() const
{
    return fData ? fData->info : 0;
}

ColorSpace Image::GetColorSpace() const
{
    return fData ? fData->space : ColorSpace();
}

bool Image::GetShouldInterpolate() const
{
    return fData ? fData->interpolate : false;
}

QByteArray Image::CopyData() const
{
    if (!fData)
        return {};
    // Rows are copied with their padding, so a reader must step by GetBytesPerRow(), not by the
    // width.
    const QImage& image = fData->image;
    return QByteArray(reinterpret_cast<const char*>(image.constBits()),
        qsizetype(image.bytesPerLine()) * image.height());
}

Image Image::CreateWithImageInRect(const GRect& rect) const
{
    if (!fData)
        return {};
    const GRect r = rect.Standardized();
    // Has to precede the conversions to int, which are undefined for NaN and infinity.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width)
        || !std::isfinite(r.height))
        return {};
    const double w = double(fData->image.width()), h = double(fData->image.height());
    // Grows the rectangle outwards to whole pixels and cuts it to the image. For x = 1.2 and width
    // 2.5 in an image 10 wide, x0 = 1 and x1 = ceil(3.7) = 4, so 3 columns are kept.
    const double x0 = std::max(0.0, std::floor(r.x)), y0 = std::max(0.0, std::floor(r.y));
    const double x1 = std::min(w, std::ceil(r.x + r.width)),
                 y1 = std::min(h, std::ceil(r.y + r.height));
    // The rectangle is empty or lies outside the image.
    if (x1 <= x0 || y1 <= y0)
        return {};
    // A deep copy, so the part does not keep the whole picture's pixels alive. Clamping has
    // already kept the values within int.
    const QImage part = fData->image.copy(QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)));
    if (part.isNull())
        return {};
    // Space, bitmap info and depths carry over because cropping leaves the pixel format alone.
    auto data = std::make_shared<Data>(*fData);
    data->image = part;
    return Image(std::move(data));
}

QByteArray Image::EncodedData(const char* format, int quality) const
{
    if (!fData)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failed write may leave some bytes behind; they are dropped, so a result that is not empty
    // is a complete encoding.
    if (!writer.write(fData->image))
        return {};
    return bytes;
}

QByteArray Image::JPEGRepresentation(int quality) const
{
    if (!fData)
        return {};
    // JPEG has no alpha: flatten onto white.
    QImage flat(fData->image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter before flat is used again; an image should not be
        // copied while a painter is active on it. Transparent pixels show the white below,
        // half-transparent ones mix with it.
        QPainter painter(&flat);
        painter.drawImage(0, 0, fData->image);
    }
    return Image(flat).EncodedData("jpg", quality);
}

const QImage& Image::ToQImage() const
{
    // Gives the reference something to refer to when there is no data. Otherwise it points into
    // this Image's data and must not outlive it.
    static const QImage none;
    return fData ? fData->image : none;
}

namespace {
// Raised for one read only.
class AllocationLimit {
public:
    // The old limit is read in the initializer, before the body replaces it.
    explicit AllocationLimit(int megabytes)
        : fPrevious(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    // The limit is static in QImageReader and applies to the whole process, so it is put back on
    // every way out of the scope.
    ~AllocationLimit() { QImageReader::setAllocationLimit(fPrevious); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int fPrevious;
};
} // namespace

QImage DecodePicture(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // Asked before reading, so that an oversized picture is turned away without decoding its
    // pixels. A format that cannot tell its size reports -1 by -1, which passes, and the read is
    // then bounded by the allocation limit.
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    const AllocationLimit limit(kPictureDecodeLimitMB);
    // The result is complete before limit is destroyed, so the whole read runs under the new
    // value. A failed read gives a null image.
    return reader.read();
}
