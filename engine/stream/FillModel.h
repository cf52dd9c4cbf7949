#pragma once

#include <cstdint>

// A colour record of four components.
struct RGBAColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
};

// How an area is painted: a colour with opacity, a fill type and an index into the
// document's colour or pattern list. 28 bytes on a stream.
struct FillModel {
    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;
    float fOpacity = 1;
    int32_t fFillType = 0; // 0 none, 1 a colour, 2 a pattern-list entry
    int32_t fFillIndex = 0; // 1-based, 0 for none
    int32_t fFillReserved = 0;

    FillModel() = default;
    // Copies colour, opacity, type and index; the reserved field starts at 0.
    FillModel(const FillModel& other);
    // Copies all seven fields.
    FillModel& operator=(const FillModel& other) = default;
    FillModel(int type, int index, const RGBAColor& color);
    FillModel(int type, int index, float grey, float opacity);

    // A packed fill code of older files: the low 16 bits a kind, the high 16 bits (signed) an
    // index. The colour list is entryCount entries of kColorEntrySize bytes, with red, green
    // and blue floats at bytes 8, 12 and 16.
    static constexpr int kColorEntrySize = 30;
    void InitFromLegacy(int32_t code, const void* colorEntries, uint64_t entryCount);

    bool IsWhite() const;

    // Type, index, opacity and colour exactly equal; the reserved field takes no part.
    bool operator==(const FillModel& other) const;
    bool operator!=(const FillModel& other) const { return !(*this == other); }
};
