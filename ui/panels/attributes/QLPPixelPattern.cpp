/*
 * Converts pixel patterns between the value type the panels hold and the engine's class, copying
 * the pixels so that two patterns do not share a buffer. Equality is settled by building two
 * engine patterns and comparing those, which leaves the engine's rule as the single definition.
 */
#include "ui/panels/attributes/QLPPixelPattern.h"

#include "engine/document/CPixelPattern.h"

#include <cstring>

namespace {

// A missing source or a count of zero or less gives null and not an empty allocation, so a pattern
// without pixels stays without them when copied.
std::unique_ptr<uint8_t[]> CopyBytes(const uint8_t* source, int64_t count)
{
    if (!source || count <= 0)
        return nullptr;
    auto bytes = std::make_unique<uint8_t[]>(size_t(count));
    std::memcpy(bytes.get(), source, size_t(count));
    return bytes;
}

} // namespace

QLPPixelPattern::QLPPixelPattern(const QLPPixelPattern& other)
    : fBitsPerChannel(other.fBitsPerChannel)
    , fWidth(other.fWidth)
    , fHeight(other.fHeight)
    , fRowBytes(other.fRowBytes)
    , fRotation(other.fRotation)
    , fPixels(CopyBytes(other.fPixels.get(), other.pixelBytes()))
{
}

QLPPixelPattern& QLPPixelPattern::operator=(const QLPPixelPattern& other)
{
    if (this != &other) {
        fBitsPerChannel = other.fBitsPerChannel;
        fWidth = other.fWidth;
        fHeight = other.fHeight;
        fRowBytes = other.fRowBytes;
        fRotation = other.fRotation;
        fPixels = CopyBytes(other.fPixels.get(), other.pixelBytes());
    }
    return *this;
}

std::unique_ptr<QLPPixelPattern> QLPPixelPattern::newPat()
{
    auto pattern = std::make_unique<QLPPixelPattern>();
    pattern->fBitsPerChannel = 8;
    pattern->fWidth = 8;
    pattern->fHeight = 8;
    // This comes to 65 / 2 = 32 bytes a row, so 8 rows make 256 bytes, or 4 bytes for each of the
    // 64 pixels.
    pattern->fRowBytes = (8 * 8 + 1) / 2;
    pattern->fPixels = std::make_unique<uint8_t[]>(size_t(pattern->pixelBytes()));
    std::memset(pattern->fPixels.get(), 0xFF, size_t(pattern->pixelBytes()));
    return pattern;
}

std::unique_ptr<QLPPixelPattern> QLPPixelPattern::patternFromPixelPattern(const CPixelPattern& pattern)
{
    auto value = std::make_unique<QLPPixelPattern>();
    value->fBitsPerChannel = pattern.fBitsPerChannel;
    value->fWidth = pattern.fWidth;
    value->fHeight = pattern.fHeight;
    value->fRowBytes = pattern.fRowBytes;
    value->fRotation = pattern.fRotation;
    // pixelBytes() multiplies fRowBytes by fHeight, so both must be set before this line.
    value->fPixels = CopyBytes(pattern.GetPixels(), value->pixelBytes());
    return value;
}

std::unique_ptr<CPixelPattern> QLPPixelPattern::makePixelPattern() const
{
    // The engine copies row bytes x height bytes into a zeroed buffer of at least the
    // 4 x width x height bytes it reads.
    return std::make_unique<CPixelPattern>(fBitsPerChannel, fWidth, fHeight,
        fRowBytes > 0 ? fRowBytes : 0, fRowBytes > 0 ? fPixels.get() : nullptr, fRotation);
}

bool QLPPixelPattern::isEqualToPixelPatternObject(const QLPPixelPattern& other) const
{
    return makePixelPattern()->IsEqual(*other.makePixelPattern());
}
