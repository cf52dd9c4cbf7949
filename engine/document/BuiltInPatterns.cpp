/*
 * Builds three small fixed pixel patterns and hands out one shared instance of each. A constructor
 * sizes its pixel buffer through the base class, and Fill then copies in a list of four-byte
 * pixels. The getters create their instance on the first call, so InitBuiltInPatterns can run
 * repeatedly without building anything twice.
 */
#include "engine/document/BuiltInPatterns.h"

#include <cstring>
#include <initializer_list>

namespace {

struct Pixel {
    uint8_t bytes[4];
};

constexpr Pixel kWhite {{0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pixel kClearBlack {{0x00, 0x00, 0x00, 0x00}};
constexpr Pixel kOpaqueBlack {{0x00, 0x00, 0x00, 0xFF}};

// Rows top first; the base has made the zeroed buffer.
void Fill(CPixelPattern& pattern, std::initializer_list<Pixel> pixels)
{
    uint8_t* out = pattern.GetPixels();
    uint32_t i = 0;
    for (const Pixel& p : pixels) {
        const uint32_t x = i % pattern.fWidth;
        const uint32_t y = i / pattern.fWidth;
        // The row offset uses fRowBytes, so rows may be longer than their pixels. In a pattern 4
        // wide, pixel 5 goes to x 1, y 1, at byte fRowBytes + 4.
        std::memcpy(out + size_t(y) * size_t(pattern.fRowBytes) + size_t(x) * 4, p.bytes, 4);
        ++i;
    }
}

} // namespace

CGreyPattern::CGreyPattern()
    : CPixelPattern(8, 2, 2, 0.0f, nullptr)
{
    Fill(*this, {kWhite, kClearBlack, kClearBlack, kWhite});
}

CGreyPattern::~CGreyPattern() = default;

CGreyModePattern::CGreyModePattern()
    : CPixelPattern(8, 4, 2, 0.0f, nullptr)
{
    Fill(*this,
        {kClearBlack, kClearBlack, kClearBlack, kWhite, kClearBlack, kWhite, kClearBlack,
            kClearBlack});
}

CGreyModePattern::~CGreyModePattern() = default;

CSelectionGreyPattern::CSelectionGreyPattern()
    : CPixelPattern(8, 4, 2, 0.0f, nullptr)
{
    Fill(*this,
        {kWhite, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kWhite,
            kOpaqueBlack});
}

CSelectionGreyPattern::~CSelectionGreyPattern() = default;

CGreyPattern& GetGreyPattern()
{
    static CGreyPattern pattern;
    return pattern;
}

CGreyModePattern& GetGreyModeInstance()
{
    static CGreyModePattern pattern;
    return pattern;
}

CSelectionGreyPattern& GetSelectionGreyPattern()
{
    static CSelectionGreyPattern pattern;
    return pattern;
}

void InitBuiltInPatterns()
{
    GetGreyPattern();
    GetSelectionGreyPattern();
    // The pen set-up keeps a plain pointer, which stays valid because the instance is a function
    // static.
    SetGreyModePattern(&GetGreyModeInstance());
}
