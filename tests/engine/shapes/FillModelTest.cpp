/*
 * Checks the fill value type: what each constructor sets, how copying, assignment and comparison
 * treat the reserved field, when a fill counts as white, and how a packed legacy code with its
 * colour list turns into a fill.
 */
#include "engine/stream/FillModel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FillModel, DefaultsAndConstructors)
{
    const FillModel f;
    EXPECT_EQ(f.fRed, 1);
    EXPECT_EQ(f.fGreen, 1);
    EXPECT_EQ(f.fBlue, 1);
    EXPECT_EQ(f.fOpacity, 1);
    EXPECT_EQ(f.fFillType, 0);
    EXPECT_EQ(f.fFillIndex, 0);
    EXPECT_EQ(f.fFillReserved, 0);

    const FillModel c(1, 4, RGBAColor {0.25f, 0.5f, 0.75f, 0.5f});
    EXPECT_EQ(c.fRed, 0.25f);
    EXPECT_EQ(c.fGreen, 0.5f);
    EXPECT_EQ(c.fBlue, 0.75f);
    EXPECT_EQ(c.fOpacity, 0.5f);
    EXPECT_EQ(c.fFillType, 1);
    EXPECT_EQ(c.fFillIndex, 4);

    // A single level sets red, green and blue alike; the last argument is the opacity.
    const FillModel g(2, 3, 0.4f, 0.9f);
    EXPECT_EQ(g.fRed, 0.4f);
    EXPECT_EQ(g.fBlue, 0.4f);
    EXPECT_EQ(g.fOpacity, 0.9f);
    EXPECT_EQ(g.fFillType, 2);
    EXPECT_EQ(g.fFillIndex, 3);
    EXPECT_EQ(sizeof(FillModel), 28u);
}

TEST(FillModel, CopyClearsReservedAssignmentKeepsIt)
{
    // The copy constructor resets the reserved field, while assignment carries it over. Writing
    // "FillModel b = a" is the first of these, "b = a" the second.
    FillModel source(1, 2, 0.5f, 1);
    source.fFillReserved = 77;
    const FillModel copy(source);
    EXPECT_EQ(copy.fFillReserved, 0);
    EXPECT_EQ(copy.fFillIndex, 2);
    FillModel assigned;
    assigned = source;
    EXPECT_EQ(assigned.fFillReserved, 77);
    EXPECT_EQ(assigned.fRed, 0.5f);
}

TEST(FillModel, EqualityIgnoresOnlyTheReservedField)
{
    FillModel a(1, 2, 0.5f, 1);
    FillModel b = a;
    b.fFillReserved = 5;
    EXPECT_TRUE(a == b);
    b.fFillIndex = 3;
    EXPECT_TRUE(a != b);
    b = a;
    b.fOpacity = 0.5f;
    EXPECT_FALSE(a == b);
    b = a;
    b.fBlue = 0.25f;
    EXPECT_FALSE(a == b);
}

TEST(FillModel, IsWhite)
{
    // Opacity plays no part, but a fill of type 0 is never white, whatever its colour.
    EXPECT_TRUE(FillModel(1, 1, 1.0f, 0.0f).IsWhite());
    EXPECT_FALSE(FillModel(0, 0, 1.0f, 1.0f).IsWhite());
    EXPECT_FALSE(FillModel(1, 1, 0.99f, 1.0f).IsWhite());
}

int32_t Code(int kind, int index)
{
    // The index fills the upper 16 bits and the kind the lower ones. Going through uint16_t keeps
    // a negative index out of the kind: (1, -1) packs to 0xFFFF0001.
    return int32_t(uint32_t(uint16_t(int16_t(index))) << 16 | uint32_t(kind));
}

TEST(FillModel, InitFromLegacyCodes)
{
    // Two 30-byte colour entries; red, green and blue floats at bytes 8, 12 and 16.
    uint8_t entries[2 * FillModel::kColorEntrySize] = {};
    const float second[3] = {0.1f, 0.2f, 0.3f};
    // Index 2 reads this second entry, so list indexes count from 1. Index 0 gives type 0.
    std::memcpy(entries + FillModel::kColorEntrySize + 8, second, sizeof second);

    struct Case {
        int32_t code;
        int type;
        int index;
        float red, green, blue;
    };
    const Case cases[] = {
        {Code(3, 25), 1, 25, 0.75f, 0.75f, 0.75f},
        {Code(1, 0), 0, 0, 0, 0, 0},
        {Code(1, 2), 1, 2, 0.1f, 0.2f, 0.3f},
        {Code(1, 3), 1, 3, 0, 0, 0}, // beyond the list: black
        {Code(1, -1), 1, -1, 0, 0, 0},
        {Code(2, 7), 2, 7, 0, 0, 0},
        {Code(9, 4), 0, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FillModel f;
        // Set beforehand so that the check for 0 proves the call clears it.
        f.fFillReserved = 9;
        f.InitFromLegacy(c.code, entries, 2);
        EXPECT_EQ(f.fFillType, c.type) << std::hex << c.code;
        EXPECT_EQ(f.fFillIndex, c.index) << std::hex << c.code;
        EXPECT_FLOAT_EQ(f.fRed, c.red) << std::hex << c.code;
        EXPECT_FLOAT_EQ(f.fGreen, c.green) << std::hex << c.code;
        EXPECT_FLOAT_EQ(f.fBlue, c.blue) << std::hex << c.code;
        EXPECT_EQ(f.fOpacity, 1);
        EXPECT_EQ(f.fFillReserved, 0);
    }
}

} // namespace
