#pragma once

#include "engine/stream/PixMap.h"
#include "engine/stream/RGBColor.h"

#include <cstdint>
#include <memory>
#include <vector>

class LStream;

// One entry of a picture's colour table.
struct PicColorSpec {
    uint16_t value = 0;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

struct PicColorTable {
    int32_t ctSeed = 0;
    int16_t ctFlags = 0;
    std::vector<PicColorSpec> entries; // the picture's ctSize + 1
};

// A pattern as the parser builds it and the builder keeps it.
struct PicPattern {
    int16_t patType = 0; // 0 an 8 x 8 one-bit pattern, 1 a pixel pattern
    std::unique_ptr<PixMap> patMap; // pixel patterns only; baseAddr unused
    std::unique_ptr<PicColorTable> colorTable; // the pixel map's table, when it has one
    // Type 0: the eight pattern bytes; type 1: (bottom - top) x rowBytes bytes of pixels.
    std::vector<uint8_t> patData;
    int16_t patXValid = 0; // -1 for pixel patterns
    uint8_t pat1Data[8] = {};
};

// A deep copy; null for null.
PicPattern* CopyPicPattern(const PicPattern* pattern);
void FreePicPattern(PicPattern* pattern);

// What the parser reports, in slot order. Verbs: 1 paint, 4 fill.
class IPicBuilder {
public:
    virtual ~IPicBuilder() = default;
    virtual void Version(uint8_t version) = 0;
    // data holds size bytes, or is null.
    virtual void Comment(int16_t kind, int16_t size, const uint8_t* data) = 0;
    virtual void SetForeColor(const RGBColor& color) = 0;
    virtual void SetBackColor(const RGBColor& color) = 0;
    virtual RGBColor GetForeColor() = 0;
    virtual RGBColor GetBackColor() = 0;
    // The builder keeps its own copy.
    virtual void SetPenPattern(const PicPattern* pattern) = 0;
    virtual void SetFillPattern(const PicPattern* pattern) = 0;
    // A copy the caller owns, or null.
    virtual PicPattern* GetPenPattern() = 0;
    virtual PicPattern* GetFillPattern() = 0;
    virtual void Poly(uint8_t verb) = 0;
    virtual void Rect(uint8_t verb) = 0;
    virtual void RRect(uint8_t verb) = 0;
    virtual void Rgn(uint8_t verb) = 0;
    virtual void Oval(uint8_t verb) = 0;
    virtual void Arc(uint8_t verb) = 0;
    virtual void EndPicture() = 0;
};

// Walks the opcodes of a version-2 picture and reports to its builder what the builder
// needs; every other opcode is skipped by its published data length.
class PicParserImpl {
public:
    enum eParseErrors { kParseError = -1 };

    static std::unique_ptr<PicParserImpl> Create(IPicBuilder* builder);
    explicit PicParserImpl(IPicBuilder* builder)
        : fBuilder(builder)
    {
    }

    // Reads length bytes of the source (at most what it holds) and parses them.
    bool ParsePicture(LStream* source, int32_t length);
    // True when the picture ended with its end opcode; false after any parse error, with
    // what the builder did until then done.
    bool Parse(const uint8_t* data, size_t size);

private:
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    int16_t ReadInt16() { return int16_t(ReadUInt16()); }
    uint32_t ReadUInt32();
    int32_t ReadInt32() { return int32_t(ReadUInt32()); }
    void ReadRect(int16_t (&rect)[4]);
    void ReadBytes(uint8_t* out, size_t n);
    void Skip(uint64_t n);
    uint64_t Left() const { return fSize - fPosition; }

    void ReadPixMapFields(PixMap& map, bool withBaseAddr);
    // The pattern opcodes: 0x0012 drops it, 0x0013 and 0x0014 report it.
    void HandlePixPat(uint16_t opcode);
    void HandleText(int pointBytes, bool padWhenEven);
    void HandleBits(uint16_t opcode);
    void HandleDirectBits();
    void SkipByTable(uint16_t opcode);
    // False at the end opcode.
    bool HandleOpcode(uint16_t opcode);

    IPicBuilder* fBuilder = nullptr;
    const uint8_t* fData = nullptr;
    uint64_t fSize = 0;
    uint64_t fPosition = 0;
};
