#pragma once

#include "engine/imaging/CGenericPattern.h"
#include "engine/stream/PixMap.h"
#include "engine/stream/RGBColor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One entry of a legacy colour table.
struct ColorSpec {
    int16_t value = 0;
    RGBColor rgb;
};

// A legacy colour pattern as the picture data carries it: the pixel map, its colour table
// (entries 0 to lastIndex) and its pixel bytes.
struct LegacyColorPattern {
    PixMap pixMap;
    const ColorSpec* table = nullptr;
    int16_t lastIndex = -1;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
};

// A pattern tile of pixels, repeated over the painted area. A pixel is four bytes: red,
// green, blue and a fourth byte that drawing ignores.
class CPixelPattern : public CGenericPattern {
public:
    CPixelPattern(const CPixelPattern& other);
    // The fields of a pattern record: width x height pixels of four bytes, row after row.
    CPixelPattern(uint32_t bitsPerChannel, uint32_t width, uint32_t height, float rotation,
        const uint8_t* pixels);
    // Copies rowBytes x height bytes.
    CPixelPattern(uint32_t bitsPerChannel, uint32_t width, uint32_t height, int64_t rowBytes,
        const uint8_t* pixels, float rotation);
    // A legacy one-bit 8 x 8 pattern (row y is byte y, pixel x is bit 7 - x, set is black),
    // reduced to its repeating tile; the classic greys become one grey pixel.
    explicit CPixelPattern(const uint8_t (&bits)[8]);
    explicit CPixelPattern(const LegacyColorPattern& pattern);
    ~CPixelPattern() override;

    CPixelPattern& operator=(const CPixelPattern&) = delete;

    uint32_t GetID() const override { return kPixelPatternID; }
    // Length 32 + 4 x width x height, kind, bits per channel, width, height, rotation, pixels.
    void WriteObjectToStream(LStream& stream) const override;
    bool IsEqual(const CGenericPattern& other) const override;
    void DrawFillPattern(IS* is, const CQVector& phase, bool stroke, bool evenOdd,
        const CQLShape* shape, const CQTransform* transform) override;
    float GetAngle() const override { return fRotation; }

    // (bitsPerChannel x width + 1) / 2.
    static int64_t RowBytesFor(uint32_t bitsPerChannel, uint32_t width);
    const uint8_t* GetPixels() const { return fPixels.get(); }
    uint8_t* GetPixels() { return fPixels.get(); }

    uint32_t fBitsPerChannel = 8;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    int64_t fRowBytes = 0;
    float fRotation = 0;

private:
    // A zeroed buffer of height x row bytes, and never less than the 4 x width x height bytes
    // that drawing and writing read.
    void AllocatePixels();
    void SetPixel(uint32_t x, uint32_t y, uint8_t red, uint8_t green, uint8_t blue, uint8_t fourth);

    std::unique_ptr<uint8_t[]> fPixels;
    size_t fPixelBytes = 0;

    // The pattern last drawn with, and what it was made from: drawn again alike, it is used
    // again, with the tile it has rendered.
    struct Made {
        Pattern pattern;
        float angle = 0;
        CQVector phase;
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;
    };
    Made fMade;
};
