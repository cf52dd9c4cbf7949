/*
 * Holds tiles of four-byte pixels, builds them from raw pixels, one-bit patterns or legacy colour
 * patterns, and paints or writes them. Each constructor settles the size and row bytes first, then
 * calls AllocatePixels, which sizes the buffer from those fields, and only then stores pixels.
 * Drawing turns the tile into a platform pattern and keeps it in fMade together with the values it
 * was made from. Later draws reuse that pattern until the angle, phase, size or pixels differ.
 */
#include "engine/document/CPixelPattern.h"

#include "engine/geometry/LException.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;

// a x b, or false when it does not fit the buffer sizes this module allocates.
bool CheckedProduct(uint64_t a, uint64_t b, uint64_t* out)
{
    // Dividing the limit tests the product before it is formed, so nothing overflows. Were the
    // limit 100 and a 30, b could be at most 3. An a of 0 skips the division, and its product is
    // 0.
    if (a != 0 && b > uint64_t(std::numeric_limits<std::ptrdiff_t>::max()) / a)
        return false;
    *out = a * b;
    return true;
}

} // namespace

// Four channels of bitsPerChannel bits over 8 bits a byte come to half of bits times width,
// rounded up. 8 bits and width 10 give 40; 1 bit and width 3 give 2.
int64_t CPixelPattern::RowBytesFor(uint32_t bitsPerChannel, uint32_t width)
{
    return (int64_t(bitsPerChannel) * int64_t(width) + 1) / 2;
}

// Needs fWidth, fHeight and fRowBytes set. The larger of the two sizes wins: 10 x 10 pixels with
// 20 row bytes need 200 bytes by rows but 400 by pixels, so 400 are allocated. Negative row bytes
// or a size that does not fit throw kErrMemFull.
void CPixelPattern::AllocatePixels()
{
    uint64_t rows = 0;
    uint64_t tile = 0;
    uint64_t pixels = 0;
    if (fRowBytes < 0 || !CheckedProduct(uint64_t(fRowBytes), fHeight, &rows)
        || !CheckedProduct(fWidth, fHeight, &pixels) || !CheckedProduct(pixels, 4, &tile))
        LException::Throw(kErrMemFull);
    const uint64_t bytes = std::max(rows, tile);
    try {
        // An empty tile still gets one byte, so the pointer is never null after this, while
        // fPixelBytes records 0. The trailing parentheses zero the buffer.
        fPixels.reset(new uint8_t[bytes ? size_t(bytes) : 1]());
    } catch (const std::bad_alloc&) {
        LException::Throw(kErrMemFull);
    }
    fPixelBytes = size_t(bytes);
}

// Checks no range: x and y must lie inside the tile, and fRowBytes must hold at least 4 bytes for
// each pixel of a row.
void CPixelPattern::SetPixel(
    uint32_t x, uint32_t y, uint8_t red, uint8_t green, uint8_t blue, uint8_t fourth)
{
    uint8_t* p = fPixels.get() + size_t(y) * size_t(fRowBytes) + size_t(x) * 4;
    p[0] = red;
    p[1] = green;
    p[2] = blue;
    p[3] = fourth;
}

CPixelPattern::CPixelPattern(const CPixelPattern& other)
    : CGenericPattern(other)
    , fBitsPerChannel(other.fBitsPerChannel)
    , fWidth(other.fWidth)
    , fHeight(other.fHeight)
    , fRowBytes(RowBytesFor(other.fBitsPerChannel, other.fWidth))
    , fRotation(other.fRotation)
{
    AllocatePixels();
    // The copy is bounded by the smaller buffer. fMade is not carried over, so the copy makes its
    // own pattern when first drawn.
    std::memcpy(fPixels.get(), other.fPixels.get(), std::min(fPixelBytes, other.fPixelBytes));
}

CPixelPattern::CPixelPattern(
    uint32_t bitsPerChannel, uint32_t width, uint32_t height, float rotation, const uint8_t* pixels)
    : fBitsPerChannel(bitsPerChannel)
    , fWidth(width)
    , fHeight(height)
    , fRowBytes(RowBytesFor(bitsPerChannel, width))
    , fRotation(rotation)
{
    AllocatePixels();
    // AllocatePixels has already shown that this product fits and reserved at least as much. Null
    // pixels leave the tile zeroed.
    if (pixels)
        std::memcpy(fPixels.get(), pixels, size_t(width) * size_t(height) * 4);
}

CPixelPattern::CPixelPattern(uint32_t bitsPerChannel, uint32_t width, uint32_t height,
    int64_t rowBytes, const uint8_t* pixels, float rotation)
    : fBitsPerChannel(bitsPerChannel)
    , fWidth(width)
    , fHeight(height)
    , fRowBytes(rowBytes)
    , fRotation(rotation)
{
    AllocatePixels();
    // The cast of rowBytes is sound because AllocatePixels has thrown on a negative value.
    if (pixels)
        std::memcpy(fPixels.get(), pixels, size_t(rowBytes) * size_t(height));
}

CPixelPattern::CPixelPattern(const uint8_t (&bits)[8])
{
    uint32_t height = 8;
    // Halves the tile while its upper and lower halves match. Rows alternating 0xAA and 0x55
    // shrink from 8 to 4 to 2 and stop there, as the two rows differ.
    while (height > 1 && std::memcmp(bits, bits + height / 2, height / 2) == 0)
        height /= 2;
    uint32_t width = 8;
    while (width > 1) {
        const uint32_t half = width / 2;
        const unsigned mask = (1u << half) - 1;
        bool repeats = true;
        // Comparing the two lowest blocks is enough, because earlier rounds have shown that the
        // rest of the byte repeats them. 0xAA and 0x55 shrink to width 2.
        for (uint32_t y = 0; y < height && repeats; ++y)
            repeats = (((unsigned(bits[y]) >> half) ^ bits[y]) & mask) == 0;
        if (!repeats)
            break;
        width = half;
    }

    bool grey = false;
    if (height == 2) {
        // A 4 x 2 tile also counts when each row's left pair equals the other row's right pair, as
        // with 0x88 and 0x22.
        grey = width == 2
            || (width == 4 && ((bits[0] >> 2) & 3) == (bits[1] & 3)
                && ((bits[1] >> 2) & 3) == (bits[0] & 3));
    }
    if (grey) {
        // Counts the black pixels in the left two columns. A uniform pattern has already shrunk to
        // height 1, so the count is 1, 2 or 3 here. 0xAA over 0x55 gives 2 and level 0x7F; 0x88
        // over 0x22 gives 1 and 0xBF.
        int set = 0;
        for (int y = 0; y < 2; ++y)
            set += ((bits[y] >> 7) & 1) + ((bits[y] >> 6) & 1);
        const uint8_t level = set == 1 ? 0xBF : set == 2 ? 0x7F : 0x4F;
        fWidth = 1;
        fHeight = 1;
        fRowBytes = 4;
        AllocatePixels();
        SetPixel(0, 0, level, level, level, 0xFF);
        return;
    }
    fWidth = width;
    fHeight = height;
    fRowBytes = 4 * int64_t(width);
    AllocatePixels();
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t c = (bits[y] >> (7 - x)) & 1 ? 0x00 : 0xFF;
            SetPixel(x, y, c, c, c, 0xFF);
        }
    }
}

CPixelPattern::CPixelPattern(const LegacyColorPattern& pattern)
{
    const PixMap& pm = pattern.pixMap;
    // The top bit of the field is not part of the size: 0x8010 means 16 bytes a row.
    const size_t rowBytes = size_t(uint16_t(pm.rowBytes) & 0x7FFF);
    const int size = pm.pixelSize;
    // Bounds whose edges are reversed give an empty tile rather than a negative size.
    int32_t width = std::max(0, int32_t(pm.bounds.right) - int32_t(pm.bounds.left));
    int32_t height = std::max(0, int32_t(pm.bounds.bottom) - int32_t(pm.bounds.top));
    // The tile never reaches beyond the rows and row bytes the data holds.
    if (rowBytes == 0 || size <= 0 || size > 32 || !pattern.data) {
        width = 0;
        height = 0;
    } else {
        // With 20 data bytes, 4 row bytes and 4 bits a pixel, 16 x 16 bounds shrink to 8 wide and
        // 5 high. The reads in the loops below depend on these limits.
        height = int32_t(std::min<size_t>(size_t(height), pattern.dataSize / rowBytes));
        width = int32_t(std::min<size_t>(size_t(width), rowBytes * 8 / size_t(size)));
    }
    fWidth = uint32_t(width);
    fHeight = uint32_t(height);
    fRowBytes = 4 * int64_t(width);
    AllocatePixels();

    const bool direct = pm.pixelType == 16;
    const bool reverse = pm.planeBytes == 32 && pm.pixelType != 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pattern.data + size_t(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            if (size == 16) {
                const uint8_t* p = row + size_t(x) * 2;
                // Joined high byte first, whatever the byte order of the machine.
                v = (uint32_t(p[0]) << 8) | p[1];
            } else if (size == 32) {
                const uint8_t* p = row + size_t(x) * 4;
                v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
                // Turns the four bytes round, so 0x11223344 becomes 0x44332211.
                if (reverse)
                    v = ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
            } else {
                // Other sizes are gathered bit by bit from the high end, so a pixel may straddle
                // bytes. At 2 bits, pixel 5 starts at bit 10 and takes bits 5 and 4 of byte 1.
                const size_t bit = size_t(size) * size_t(x);
                for (int i = 0; i < size; ++i) {
                    const size_t b = bit + size_t(i);
                    v = (v << 1) | ((row[b / 8] >> (7 - b % 8)) & 1);
                }
            }

            RGBColor c;
            if (direct && size == 32) {
                c.red = uint16_t(((v >> 16) & 0xFF) << 8);
                c.green = uint16_t(((v >> 8) & 0xFF) << 8);
                c.blue = uint16_t((v & 0xFF) << 8);
            } else if (direct && size == 16) {
                // Five-bit channels move to the top of 16 bits; 31 becomes 0xF800, and its high
                // byte 0xF8 is stored.
                c.red = uint16_t(((v >> 10) & 0x1F) << 11);
                c.green = uint16_t(((v >> 5) & 0x1F) << 11);
                c.blue = uint16_t((v & 0x1F) << 11);
            } else if (pattern.table && pattern.lastIndex >= 0) {
                // A value past the table still gets the last entry's colour when it equals that
                // entry's own value. With lastIndex 3 and a last value of 255, pixel 255 matches
                // and pixel 7 does not.
                const ColorSpec& last = pattern.table[pattern.lastIndex];
                if (v <= uint32_t(pattern.lastIndex))
                    c = pattern.table[v].rgb;
                else if (v == uint32_t(uint16_t(last.value)))
                    c = last.rgb;
                // Any other value beyond the table is black.
            }
            SetPixel(uint32_t(x), uint32_t(y), uint8_t(c.red >> 8), uint8_t(c.green >> 8),
                uint8_t(c.blue >> 8), 0xFF);
        }
    }
}

CPixelPattern::~CPixelPattern() = default;

void CPixelPattern::WriteObjectToStream(LStream& stream) const
{
    const uint64_t rowLength = uint64_t(fWidth) * 4;
    // The 32 bytes cover two 8-byte and four 4-byte fields, so a 10 x 10 tile records a length of
    // 432.
    stream << uint64_t(32 + rowLength * fHeight) << uint64_t(kPixelPatternID) << fBitsPerChannel
           << fWidth << fHeight << fRotation;
    if (rowLength == 0)
        return; // rows without pixels hold nothing to write
    // Rows are written four bytes a pixel whatever their stride in memory.
    const size_t stride = size_t(std::max<int64_t>(fRowBytes, 0));
    const size_t copied = std::min<size_t>(stride, size_t(rowLength));
    for (uint32_t y = 0; y < fHeight; ++y) {
        const size_t start = size_t(y) * stride;
        // Testing start first keeps the subtraction from wrapping. Whatever the buffer cannot
        // supply is filled with zeros, so the record has the length announced: at width 10 and
        // stride 20, each row is 20 bytes of data and 20 zeros.
        const size_t available = start < fPixelBytes ? std::min(copied, fPixelBytes - start) : 0;
        if (available)
            stream.WriteBlock(fPixels.get() + start, int32_t(available));
        for (size_t i = available; i < rowLength; ++i)
            stream << uint8_t(0);
    }
}

bool CPixelPattern::IsEqual(const CGenericPattern& other) const
{
    if (typeid(other) != typeid(*this))
        return false;
    const auto& o = static_cast<const CPixelPattern&>(other);
    if (fBitsPerChannel != o.fBitsPerChannel || fWidth != o.fWidth || fHeight != o.fHeight
        || fRowBytes != o.fRowBytes || !(fRotation == o.fRotation))
        return false;
    // Only the bytes covered by the row stride are compared, and the fourth byte of a pixel counts
    // although drawing ignores it.
    const size_t bytes = size_t(fHeight) * size_t(std::max<int64_t>(fRowBytes, 0));
    if (bytes == 0)
        return true;
    return std::memcmp(fPixels.get(), o.fPixels.get(), std::min(bytes, fPixelBytes)) == 0;
}

void CPixelPattern::DrawFillPattern(IS* is, const CQVector& phase, bool stroke, bool evenOdd,
    const CQLShape* shape, const CQTransform*)
{
    if (!is)
        return;
    // A shape's angle takes the place of the pattern's own rotation.
    const float angle = shape ? shape->fAngle : fRotation;
    const size_t rowLength = size_t(fWidth) * 4;
    const size_t bytes = std::min(fPixelBytes, rowLength * fHeight);
    // The pixels themselves are compared because GetPixels hands out a writable pointer, so they
    // can change without notice. The cheap tests come first.
    const bool same = !fMade.pattern.IsNull() && fMade.angle == angle
        && fMade.phase.x == phase.x && fMade.phase.y == phase.y && fMade.width == fWidth
        && fMade.height == fHeight && fMade.pixels.size() == bytes
        && (bytes == 0 || std::memcmp(fMade.pixels.data(), fPixels.get(), bytes) == 0);
    if (!same) {
        const Image image = Image::Create(fWidth, fHeight, 8, 32, rowLength,
            ColorSpace::CreateDeviceRGB(), MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast),
            fPixels.get(), bytes, false);
        // Nothing is drawn without an image, and fMade keeps its earlier contents.
        if (image.IsNull())
            return;
        // Rotation and phase are built into the pattern's matrix, which is why both belong to the
        // values compared above.
        const AffineTransform matrix = AffineTransform::Rotation(angle * kRadiansPerDegree)
                                           .Concat(AffineTransform::Translation(phase.x, phase.y));
        fMade.pattern = Pattern::Create(new ImagePatternInfo {image},
            GRect {0, 0, double(fWidth), double(fHeight)}, matrix, fWidth, fHeight,
            PatternTiling::ConstantSpacing, DrawImagePatternCallback, ReleaseImagePatternCallback);
        fMade.angle = angle;
        fMade.phase = phase;
        fMade.width = fWidth;
        fMade.height = fHeight;
        fMade.pixels.assign(fPixels.get(), fPixels.get() + bytes);
    }
    const Pattern& pattern = fMade.pattern;

    if (shape) {
        const CRect bounds = const_cast<CQLShape*>(shape)->GetRotatedBounds(is, angle);
        // Set on every draw and kept out of fMade, so a shape that only moves can reuse the
        // pattern when the phase argument is unchanged.
        is->SetPatternPhase(GSize {double(bounds.left), -double(bounds.top)});
    }

    static const double kComponents[4] = {1, 1, 1, 1};
    const ColorSpace space = ColorSpace::CreatePattern();
    // For a stroke only the colour space and pattern are set; the caller still has to stroke the
    // path. A fill is painted here.
    if (stroke) {
        is->SetStrokeColorSpace(space);
        is->SetStrokePattern(pattern, kComponents);
        return;
    }
    is->SetFillColorSpace(space);
    is->SetFillPattern(pattern, kComponents);
    // Antialiasing is off only for the turned tile's fill. The same test below must guard
    // RestoreState, or saves and restores would no longer pair up.
    if (angle != 0) {
        is->SaveState();
        is->SetShouldAntialias(false);
    }
    if (evenOdd)
        is->EOFillPath();
    else
        is->FillPath();
    if (angle != 0)
        is->RestoreState();
}
