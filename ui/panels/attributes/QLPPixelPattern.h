#pragma once

#include <cstdint>
#include <memory>

class CPixelPattern;

// A pixel pattern as the panels hold it; it owns its pixel buffer of fRowBytes x fHeight
// bytes.
class QLPPixelPattern {
public:
    QLPPixelPattern() = default;
    QLPPixelPattern(const QLPPixelPattern& other);
    QLPPixelPattern& operator=(const QLPPixelPattern& other);

    // A white 8 x 8 pattern of 8 bits per channel.
    static std::unique_ptr<QLPPixelPattern> newPat();
    static std::unique_ptr<QLPPixelPattern> patternFromPixelPattern(const CPixelPattern& pattern);
    std::unique_ptr<QLPPixelPattern> copy() const
    {
        return std::make_unique<QLPPixelPattern>(*this);
    }
    // The engine's pixel-pattern equality.
    bool isEqualToPixelPatternObject(const QLPPixelPattern& other) const;
    // An engine pattern with a copy of the pixels.
    std::unique_ptr<CPixelPattern> makePixelPattern() const;

    const uint8_t* pixels() const { return fPixels.get(); }
    uint8_t* mutablePixels() { return fPixels.get(); }
    // Takes the buffer over; it must hold fRowBytes x fHeight bytes.
    void setPixels(std::unique_ptr<uint8_t[]> pixels) { fPixels = std::move(pixels); }
    int64_t pixelBytes() const { return fRowBytes > 0 ? fRowBytes * int64_t(fHeight) : 0; }

    uint32_t fBitsPerChannel = 8;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    int64_t fRowBytes = 0;
    float fRotation = 0;

private:
    std::unique_ptr<uint8_t[]> fPixels;
};
