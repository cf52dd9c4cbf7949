#pragma once

#include "engine/stream/FillModel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A dash description: byte 0 is the number of segments (0 solid), bytes 1 to 15 the lengths.
struct DashStyle {
    uint8_t seg[16] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF};
};

// How a line is stroked. Its first seven fields are a fill model's, its colour part.
// 62 bytes on a stream.
struct PenModel {
    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;
    float fOpacity = 1;
    int32_t fFillType = 0;
    int32_t fFillIndex = 0;
    int32_t fFillReserved = 0;
    // The rest in an order that leaves no padding; the stream order is fixed elsewhere.
    int32_t fAlignment = 1; // border position: 1 inside, 2 centred, 3 outside
    double fWidth = 0; // always passes through single precision
    DashStyle fDash;
    int8_t fEndCap[2] = {0, 0};
    int16_t fEndCapRatio[2] = {100, 100}; // percent

    PenModel() = default;
    // The colour part as a fill model's copy (reserved 0), every other field copied.
    PenModel(const PenModel& other);
    PenModel& operator=(const PenModel& other) = default;
    // The colour part, a solid dash and ratios 100; width, end marks and border position are
    // the caller's to set.
    PenModel(int type, int index, float grey, float opacity);

    float GetWidth() const { return float(fWidth); }
    void SetWidth(float width) { fWidth = width; }
    // The width used for drawing and for sizing end marks: at least 1; truncated to 16 bits
    // into truncated when asked.
    float GetEffectiveWidth(int16_t* truncated = nullptr) const;

    // Assigns into the colour part.
    void SetFillModel(const FillModel& fill);

    bool IsDashed() const { return fDash.seg[0] != 0; }
    const DashStyle& GetDash() const { return fDash; }
    void SetDash(const DashStyle& dash) { fDash = dash; }
    // False makes the pen solid; true leaves the dash as it is.
    void SetDashed(bool dashed);

    int GetEndCap1() const { return fEndCap[0]; }
    int GetEndCap2() const { return fEndCap[1]; }
    void SetEndCap1(int code) { fEndCap[0] = int8_t(code); }
    void SetEndCap2(int code) { fEndCap[1] = int8_t(code); }
    void SetEndCaps(int first, int second);
    bool HasEndCap2() const { return fEndCap[1] != 0; }
    float GetEndCap1Ratio() const { return fEndCapRatio[0] / 100.0f; }
    float GetEndCap2Ratio() const { return fEndCapRatio[1] / 100.0f; }
    // Stored as percent, rounded half away from zero.
    void SetEndCap1Ratio(float ratio);
    void SetEndCap2Ratio(float ratio);

    // Width, border position, the dash bytes the first pen counts, end marks, ratios and the
    // colour part; the reserved field takes no part.
    bool operator==(const PenModel& other) const;
    bool operator!=(const PenModel& other) const { return !(*this == other); }
    // Whether every byte up to the end of the last field is the same, which makes the pens the
    // same in every use. Quicker than operator==, which also takes some pens of other bytes
    // for equal.
    bool HasSameBytes(const PenModel& other) const;
    bool IsDifferent(const PenModel& other) const;
};

inline bool PenModel::operator==(const PenModel& o) const
{
    if (fWidth != o.fWidth || fAlignment != o.fAlignment)
        return false;
    int n = fDash.seg[0];
    if (n > 15)
        n = 15;
    for (int i = 0; i <= n; ++i) {
        if (fDash.seg[i] != o.fDash.seg[i])
            return false;
    }
    if (fEndCap[0] != o.fEndCap[0] || fEndCap[1] != o.fEndCap[1])
        return false;
    if (fEndCapRatio[0] != o.fEndCapRatio[0] || fEndCapRatio[1] != o.fEndCapRatio[1])
        return false;
    // The colour part, as FillModel compares it.
    return fFillType == o.fFillType && fFillIndex == o.fFillIndex && fOpacity == o.fOpacity
        && fRed == o.fRed && fGreen == o.fGreen && fBlue == o.fBlue;
}

inline bool PenModel::HasSameBytes(const PenModel& other) const
{
    constexpr std::size_t n = offsetof(PenModel, fEndCapRatio) + sizeof(fEndCapRatio);
    static_assert(n >= 32 && n <= 64);
    using Bytes = uint64_t __attribute__((vector_size(16)));
    const auto* p = reinterpret_cast<const char*>(this);
    const auto* q = reinterpret_cast<const char*>(&other);
    const auto differ = [&](std::size_t at) {
        Bytes a, b;
        std::memcpy(&a, p + at, sizeof a);
        std::memcpy(&b, q + at, sizeof b);
        return a ^ b;
    };
    // Four loads of 16 bytes, from 0, 16, 32 and n - 16: the last two overlap.
    const Bytes all = differ(0) | differ(16) | differ(32) | differ(n - 16);
    return (all[0] | all[1]) == 0;
}
