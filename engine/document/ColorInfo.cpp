/*
 * Brings palette entries from streams of either form and from a legacy resource block into float
 * components, and writes them back in the float form alone. The written bytes carry no version, so
 * they must be read with kFloatColorVersion or later. The reserved words travel along unchanged.
 */
#include "engine/document/ColorInfo.h"

#include "engine/stream/LStream.h"

#include <algorithm>

void ColorInfo::ReadObjectFromStream(LStream& stream, int version)
{
    if (version >= kFloatColorVersion) {
        stream >> fRed >> fGreen >> fBlue;
    } else {
        uint16_t red = 0;
        uint16_t green = 0;
        uint16_t blue = 0;
        stream >> red;
        fRed = float(red / 65535.0);
        stream >> green;
        fGreen = float(green / 65535.0);
        stream >> blue;
        fBlue = float(blue / 65535.0);
    }
    for (int16_t& word : fReserved)
        stream >> word;
}

void ColorInfo::WriteObjectToStream(LStream& stream) const
{
    stream << fRed << fGreen << fBlue;
    for (int16_t word : fReserved)
        stream << word;
}

bool ColorInfo::IsEqual(const ColorInfo& other) const
{
    return fRed == other.fRed && fGreen == other.fGreen && fBlue == other.fBlue;
}

namespace {

constexpr size_t kLegacyHeader = 16;
constexpr size_t kLegacyEntry = 16;

// A component byte pair h, l read as h * 256 + (h + l) mod 256: for the palettes' fields,
// whose second byte is zero, the byte widened to 16 bits.
float LegacyComponent(const uint8_t* p)
{
    const unsigned h = p[0];
    const unsigned l = p[1];
    // The bytes 128, 0 give 128 * 256 + 128 = 32896, and 32896 / 65535 equals 128 / 255; 255, 0
    // gives exactly 1.
    return float((h * 256 + (h + l) % 256) / 65535.0);
}

int16_t BigEndian16(const uint8_t* p)
{
    return int16_t(uint16_t((unsigned(p[0]) << 8) | p[1]));
}

} // namespace

std::vector<ColorInfo> ColorInfo::ReadLegacyPalette(const void* block, size_t size)
{
    std::vector<ColorInfo> palette;
    if (!block || size < 2)
        return palette;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const int16_t count = BigEndian16(bytes);
    // The size test must precede the subtraction below, which is unsigned and would wrap for a
    // block shorter than the header.
    if (count <= 0 || size < kLegacyHeader)
        return palette;
    // A count of 10 in a 100-byte block gives min(10, 84 / 16) = 5 entries; the 4 bytes left over
    // are ignored.
    const size_t entries = std::min(size_t(count), (size - kLegacyHeader) / kLegacyEntry);
    palette.reserve(entries);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* e = bytes + kLegacyHeader + kLegacyEntry * i;
        ColorInfo c(LegacyComponent(e), LegacyComponent(e + 2), LegacyComponent(e + 4));
        for (int k = 0; k < 5; ++k)
            c.fReserved[k] = BigEndian16(e + 6 + 2 * k);
        palette.push_back(c);
    }
    return palette;
}
