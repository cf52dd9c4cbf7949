/*
 * Reads and writes the pattern list as length-prefixed records, and translates between list
 * positions and ordinals per kind. ReadPatternListFromStream takes the count and calls
 * ReadPatternFromStream for each record, which checks the length and picks the pixel or gradient
 * reader. Whether a pattern or null comes back, the stream stands at the record's end, so the next
 * record can follow.
 */
#include "engine/document/PatternList.h"

#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/geometry/LException.h"
#include "engine/stream/LStream.h"

#include <vector>

namespace {

constexpr uint64_t kRecordHeader = 16; // length and kind
constexpr uint64_t kFieldsHeader = 32; // then four 32-bit fields
constexpr uint64_t kStopSize = 20;

uint64_t Remaining(const LStream& stream)
{
    // A marker at or past the end gives 0 instead of wrapping to a huge unsigned value.
    const int32_t left = stream.GetLength() - stream.GetMarker();
    return left > 0 ? uint64_t(left) : 0;
}

void Skip(LStream& stream, uint64_t bytes)
{
    // The record's length was checked against Remaining, so the count fits the int32_t cast.
    if (bytes)
        stream.SetMarker(int32_t(bytes), kFromMarker);
}

std::unique_ptr<CGenericPattern> ReadPixelPattern(LStream& stream, uint64_t length)
{
    uint32_t bitsPerChannel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float rotation = 0;
    stream >> bitsPerChannel >> width >> height >> rotation;
    const uint64_t body = length - kFieldsHeader;
    // width x height < 2^64; the pixels must fill the record exactly, and rows hold pixels.
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    // A 3 x 2 image needs a body of 24 bytes, as 24 / 4 = 6. Dividing the body avoids pixels * 4,
    // which could wrap in 64 bits.
    if (bitsPerChannel != 8 || width == 0 || height == 0 || body % 4 != 0 || pixels != body / 4) {
        Skip(stream, body);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(body));
    if (body)
        stream.ReadBlock(bytes.data(), int32_t(body));
    return std::make_unique<CPixelPattern>(bitsPerChannel, width, height, rotation, bytes.data());
}

std::unique_ptr<CGenericPattern> ReadGradientPattern(LStream& stream, uint64_t length)
{
    float angle = 0;
    int32_t kind = 0;
    float centerX = 0;
    float centerY = 0;
    stream >> angle >> kind >> centerX >> centerY;
    const uint64_t body = length - kFieldsHeader;
    TDynamicArray<GradientStop> stops;
    // Takes whole stops only: a body of 45 bytes gives 2 stops, and the 5 bytes left over are
    // skipped after the loop.
    const uint64_t count = body / kStopSize;
    stops.Reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        GradientStop s;
        stream >> s.red >> s.green >> s.blue >> s.alpha >> s.position;
        stops.Append(s);
    }
    Skip(stream, body % kStopSize);
    // Any nonzero kind in the stream becomes 1.
    return std::make_unique<CGradientPattern>(kind != 0 ? 1 : 0, stops, angle, centerX, centerY);
}

} // namespace

std::unique_ptr<CGenericPattern> ReadPatternFromStream(LStream& stream)
{
    uint64_t length = 0;
    uint64_t kind = 0;
    stream >> length >> kind;
    // The test for 16 comes first because the subtraction would wrap below it. The header has been
    // read by now, so Remaining is compared with the body alone.
    if (length < kRecordHeader || length - kRecordHeader > Remaining(stream))
        LException::Throw(kErrReadError);
    const uint64_t body = length - kRecordHeader;
    // Both readers subtract kFieldsHeader from the length without a check of their own and rely on
    // this one.
    if ((kind == kPixelPatternID || kind == kGradientPatternID) && length >= kFieldsHeader) {
        if (kind == kPixelPatternID)
            return ReadPixelPattern(stream, length);
        return ReadGradientPattern(stream, length);
    }
    // The placeholder's one word, a kind not known here, or fields that do not fit.
    Skip(stream, body);
    return nullptr;
}

void ReadPatternListFromStream(TDynamicArray<CGenericPattern*>& list, LStream& stream)
{
    uint64_t count = 0;
    stream >> count;
    for (uint64_t i = 0; i < count; ++i) {
        std::unique_ptr<CGenericPattern> pattern = ReadPatternFromStream(stream);
        if (!pattern)
            continue;
        // Ownership is released only after Append returns; if it throws, the unique_ptr still
        // deletes the pattern.
        list.Append(pattern.get());
        pattern.release();
    }
}

void WritePatternListToStream(LStream& stream, const TDynamicArray<CGenericPattern*>& list)
{
    static const uint8_t kPlaceholderBody[8] = {0x00, 0x06, 0, 0, 0, 0, 0, 0};
    // The length 24 is the 16-byte header plus the 8-byte body. An empty list still writes a count
    // of 1.
    stream << uint64_t(list.GetCount() + 1) << uint64_t(24) << kPlaceholderPatternID;
    stream.WriteBlock(kPlaceholderBody, int32_t(sizeof kPlaceholderBody));
    for (const CGenericPattern* pattern : list)
        pattern->WriteObjectToStream(stream);
}

void DeletePatterns(TDynamicArray<CGenericPattern*>& list)
{
    // The unsigned index runs one ahead, since a test for i >= 0 would never fail.
    for (uint64_t i = list.GetCount(); i > 0; --i)
        delete list[i - 1];
    list.SetCount(0);
}

namespace {

enum class PatternKind { kPixel, kGradient, kOther };

PatternKind KindOf(const CGenericPattern* pattern)
{
    if (dynamic_cast<const CPixelPattern*>(pattern))
        return PatternKind::kPixel;
    if (dynamic_cast<const CGradientPattern*>(pattern))
        return PatternKind::kGradient;
    return PatternKind::kOther;
}

uint64_t NthOfKind(uint64_t n, const TDynamicArray<CGenericPattern*>& list, PatternKind kind)
{
    // Ordinals start at 0. In the list pixel, gradient, pixel, pixel ordinal 1 is position 2, and
    // pixel ordinal 2 gives 3, the count.
    uint64_t seen = 0;
    for (uint64_t i = 0; i < list.GetCount(); ++i) {
        if (KindOf(list[i]) != kind)
            continue;
        if (seen == n)
            return i;
        ++seen;
    }
    return list.GetCount();
}

} // namespace

uint64_t GetPixelPatternListIndex(uint64_t n, const TDynamicArray<CGenericPattern*>& list)
{
    return NthOfKind(n, list, PatternKind::kPixel);
}

uint64_t GetGradientListIndex(uint64_t n, const TDynamicArray<CGenericPattern*>& list)
{
    return NthOfKind(n, list, PatternKind::kGradient);
}

void GetPatternKindOrdinal(uint64_t position, int64_t* gradientOrdinal, int64_t* pixelOrdinal,
    const TDynamicArray<CGenericPattern*>& list)
{
    int64_t gradient = -1;
    int64_t pixel = -1;
    const PatternKind kind
        = position < list.GetCount() ? KindOf(list[position]) : PatternKind::kOther;
    // The inverse of NthOfKind: counts the patterns of the same kind before the position. In the
    // list pixel, gradient, pixel, position 2 gives pixel ordinal 1 and leaves the gradient
    // ordinal at -1.
    if (kind != PatternKind::kOther) {
        int64_t ordinal = 0;
        for (uint64_t i = 0; i < position; ++i)
            if (KindOf(list[i]) == kind)
                ++ordinal;
        (kind == PatternKind::kGradient ? gradient : pixel) = ordinal;
    }
    if (gradientOrdinal)
        *gradientOrdinal = gradient;
    if (pixelOrdinal)
        *pixelOrdinal = pixel;
}

float ConvertScaleForResolution(LongRatio scale)
{
    // Equal fN and fD give 310896 / 72 = 4318; fN 1 with fD 2 gives 8636. A finite result needs a
    // nonzero fN.
    return float((double(scale.fD) * 310896.0) / (double(scale.fN) * 72.0));
}
