#pragma once

#include "engine/stream/CDocumentItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One entry of a document's palette: an sRGB colour without opacity. The reserved words come
// from older palettes and are kept as read.
class ColorInfo : public CDocumentItem {
public:
    ColorInfo() = default;
    ColorInfo(float red, float green, float blue)
        : fRed(red)
        , fGreen(green)
        , fBlue(blue)
    {
    }

    // Version 8 and later: three 32-bit floats; version 7 and earlier: three unsigned 16-bit
    // components over 65535. Then five 16-bit reserved words. A short stream throws -19 and
    // leaves the entry partly read.
    void ReadObjectFromStream(LStream& stream, int version);
    // Always the current form, 22 bytes.
    void WriteObjectToStream(LStream& stream) const override;

    // Red, green and blue equal as floats; the reserved words take no part.
    bool IsEqual(const ColorInfo& other) const;
    bool IsDifferent(const ColorInfo& other) const { return !IsEqual(other); }

    // The palette resource of an other-platform drawing: a 16-bit count, 14 unused bytes, then
    // 16-byte entries. Entries the block does not hold are not read.
    static std::vector<ColorInfo> ReadLegacyPalette(const void* block, size_t size);

    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;
    int16_t fReserved[5] = {0, 0, 0, 0, 0};
};

// The first version whose palette entries are floats.
constexpr int kFloatColorVersion = 8;
