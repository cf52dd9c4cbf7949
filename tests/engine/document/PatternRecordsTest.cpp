/*
 * Tests how patterns are stored and what they hold: reading and writing pattern lists, building
 * pixels from older pattern formats, comparing patterns and evaluating gradients. A list in a
 * stream is a 64-bit count followed by records; a record opens with its own length and a class id,
 * 16 bytes together, so the reader can step over one it cannot use. Pixel and gradient records add
 * 16 bytes of fields and then the pixels or stops. Pixels are held as 4 bytes each, and several
 * tests compare them as hex text.
 */
#include "engine/document/BuiltInPatterns.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/PatternList.h"

#include "../stream/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Placeholder, a 2 x 3 pixel pattern turned 45 degrees, a 3-stop linear gradient.
const char* const kList = "0000000000000003"
                          "0000000000000018 0000000001000030 0006000000000000"
                          "0000000000000038 0000000001000011 00000008 00000002 00000003 42340000"
                          "000000FF FFFFFFFF 11223344 55667788 99AABBCC DDEEFF00"
                          "000000000000005C 0000000001000012 42B40000 00000001 3F000000 3E800000"
                          "3F800000 00000000 00000000 3F800000 00000000"
                          "00000000 3F800000 00000000 3F000000 3F000000"
                          "00000000 00000000 3F800000 3F800000 3F800000";

// The list holds raw pointers, and reading allocates what it appends. Freeing them in the
// destructor also covers tests that stop early at a failed ASSERT.
class PatternList : public ::testing::Test {
protected:
    ~PatternList() override { DeletePatterns(list); }
    TDynamicArray<CGenericPattern*> list;
};

TEST_F(PatternList, HandBuiltListReadsAndWritesBackByteForByte)
{
    HexStream in(kList);
    ReadPatternListFromStream(list, in);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    // Three records give two patterns: the placeholder is stepped over and not listed. Writing
    // puts it back, so the output below again has all three.
    ASSERT_EQ(list.GetCount(), 2u);

    auto* pixels = dynamic_cast<CPixelPattern*>(list[0]);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->fBitsPerChannel, 8u);
    EXPECT_EQ(pixels->fWidth, 2u);
    EXPECT_EQ(pixels->fHeight, 3u);
    // 2 pixels of 4 bytes; byte 8 is therefore the first of the second row.
    EXPECT_EQ(pixels->fRowBytes, 8);
    EXPECT_EQ(pixels->fRotation, 45.0f);
    EXPECT_EQ(pixels->GetAngle(), 45.0f);
    EXPECT_EQ(pixels->GetPixels()[8], 0x11);

    auto* gradient = dynamic_cast<CGradientPattern*>(list[1]);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->fAngle, 90.0f);
    EXPECT_TRUE(gradient->IsLinear());
    EXPECT_EQ(gradient->fCenterX, 0.5);
    EXPECT_EQ(gradient->fCenterY, 0.25);
    ASSERT_EQ(gradient->fStops.GetCount(), 3u);
    EXPECT_EQ(gradient->fStops[1].position, 0.5f);
    EXPECT_EQ(gradient->fStops[1].alpha, 0.5f);

    QLMemoryStream out;
    WritePatternListToStream(out, list);
    EXPECT_EQ(Hex(out), Hex(HexStream(kList)));
}

TEST_F(PatternList, RecordLengthsCountTheWholeRecord)
{
    uint8_t pixels[24] = {};
    CPixelPattern pattern(8, 2, 3, 0.0f, pixels);
    QLMemoryStream out;
    pattern.WriteObjectToStream(out);
    // 16 bytes of head, 16 of fields and 3 rows of 2 x 4 bytes: 32 + 24. The gradient below is 32
    // + 3 x 20 = 92.
    EXPECT_EQ(out.GetLength(), 56);

    TDynamicArray<GradientStop> stops;
    for (int i = 0; i < 3; ++i)
        stops.Append(GradientStop {});
    CGradientPattern gradient(0x100, stops, 0, 0.5, 0.5); // the low byte: radial
    EXPECT_FALSE(gradient.IsLinear());
    QLMemoryStream gradientOut;
    gradient.WriteObjectToStream(gradientOut);
    EXPECT_EQ(gradientOut.GetLength(), 92);
}

// Records that do not describe a pattern are passed over by their length; each case is one
// record followed by a marker word.
TEST_F(PatternList, MalformedRecordsArePassedOverByTheirLength)
{
    struct Case {
        const char* what;
        std::string record;
    };
    // In the record that is not filled, 0x30 bytes leave 16 for pixels where 2 x 3 pixels need 24.
    // In the overflow case 0x40000000 x 4 is 2^32, which is 0 if kept in 32 bits. The sixteen-bit
    // record has just the 4 bytes that a 1 x 1 pattern of 8 bits would need.
    const Case cases[] = {
        {"unknown kind", "0000000000000020 0000000001000099 0102030405060708 090A0B0C0D0E0F10"},
        {"pixel record shorter than its fields",
            "0000000000000018 0000000001000011 0000000800000001"},
        {"gradient record shorter than its fields", "0000000000000010 0000000001000012"},
        {"pixels not filling the record",
            "0000000000000030 0000000001000011 00000008 00000002 00000003 00000000"
            "00000000 00000000 00000000 00000000"},
        {"width x height overflowing",
            "0000000000000024 0000000001000011 00000008 40000000 00000004 00000000 00000000"},
        {"sixteen bits per channel",
            "0000000000000024 0000000001000011 00000010 00000001 00000001 00000000 FFFFFFFF"},
        {"zero width, every row count",
            "0000000000000020 0000000001000011 00000008 00000000 FFFFFFFF 00000000"},
        {"zero height", "0000000000000020 0000000001000011 00000008 00000010 00000000 00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string hex = "0000000000000001" + c.record + "CAFEF00D";
        HexStream in(hex.c_str());
        TDynamicArray<CGenericPattern*> read;
        ReadPatternListFromStream(read, in);
        EXPECT_EQ(read.GetCount(), 0u);
        // The 4 bytes left are the marker word, so the reader stopped exactly at the record's end.
        EXPECT_EQ(in.GetLength() - in.GetMarker(), 4);
    }
}

TEST_F(PatternList, RowsWithoutPixelsWriteOnlyTheFields)
{
    // Width 0 and 2^32 - 1 rows: the record is its 32 bytes of fields, written at once.
    CPixelPattern empty(8, 0, 0xFFFFFFFF, 0.0f, nullptr);
    QLMemoryStream out;
    const auto start = std::chrono::steady_clock::now();
    empty.WriteObjectToStream(out);
    // A loop over the rows takes seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(Hex(out),
        Hex(HexStream("0000000000000020 0000000001000011 00000008 00000000 FFFFFFFF 00000000")));
}

TEST_F(PatternList, LengthsThatCannotBeFollowedThrowReadError)
{
    // A length of 15 cannot even hold the 16-byte head, 0x400 runs past the end of the stream, and
    // 0xFFFFFFFFFFFFFFF0 is -16 when taken as signed. In the malformed records above the length
    // could still be followed; here there is no next record to go to, so the read fails.
    for (const char* hex : {"0000000000000001 000000000000000F 0000000001000011 00000000",
             "0000000000000001 0000000000000400 0000000001000011 00000008 00000010 00000010 "
             "00000000",
             "0000000000000001 FFFFFFFFFFFFFFF0 0000000001000012"}) {
        SCOPED_TRACE(hex);
        HexStream in(hex);
        EXPECT_EQ(ThrownCode([&] { ReadPatternListFromStream(list, in); }), kErrReadError);
        EXPECT_EQ(list.GetCount(), 0u);
    }
}

TEST_F(PatternList, GradientStopsAreTheWholeTwentiesOfTheBody)
{
    // The gradient record is 0x39 = 57 bytes: 32 for head and fields, then 25, which hold one stop
    // of 20 bytes and 5 left over. Those 5 are skipped, and the placeholder after them is still
    // found.
    HexStream in("0000000000000002"
                 "0000000000000039 0000000001000012 00000000 00000007 3F000000 3F000000"
                 "3F800000 3F800000 3F800000 3F800000 00000000 0102030405"
                 "0000000000000018 0000000001000030 0000000000000000");
    ReadPatternListFromStream(list, in);
    ASSERT_EQ(list.GetCount(), 1u);
    auto* gradient = static_cast<CGradientPattern*>(list[0]);
    EXPECT_EQ(gradient->fStops.GetCount(), 1u);
    EXPECT_EQ(gradient->fLinear, 1); // any non-zero kind is stored as 1
    EXPECT_EQ(in.GetMarker(), in.GetLength());
}

TEST_F(PatternList, KindOrdinalsAndPositions)
{
    uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    TDynamicArray<GradientStop> stops;
    // pixel, gradient, pixel, gradient, gradient
    list.Append(new CPixelPattern(8, 1, 1, 0.0f, white));
    list.Append(new CGradientPattern(1, stops, 0, 0.5, 0.5));
    list.Append(new CPixelPattern(8, 1, 1, 0.0f, white));
    list.Append(new CGradientPattern(1, stops, 0, 0.5, 0.5));
    list.Append(new CGradientPattern(0, stops, 0, 0.5, 0.5));

    // The n-th pattern of a kind, counted from 0, is turned into its place in the mixed list;
    // pixel patterns sit at 0 and 2. When there is no such pattern the answer is the list's count,
    // 5.
    EXPECT_EQ(GetPixelPatternListIndex(0, list), 0u);
    EXPECT_EQ(GetPixelPatternListIndex(1, list), 2u);
    EXPECT_EQ(GetPixelPatternListIndex(2, list), 5u);
    EXPECT_EQ(GetGradientListIndex(2, list), 4u);
    EXPECT_EQ(GetGradientListIndex(3, list), 5u);

    int64_t g = 0;
    int64_t p = 0;
    // The reverse direction: position 3 holds the second gradient, so its ordinal is 1, and the
    // kind that does not match gets -1.
    GetPatternKindOrdinal(3, &g, &p, list);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(p, -1);
    GetPatternKindOrdinal(2, &g, &p, list);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(p, 1);
    GetPatternKindOrdinal(5, &g, &p, list);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(p, -1);
    GetPatternKindOrdinal(4, nullptr, &p, list);
    EXPECT_EQ(p, -1);
}

std::string PixelHex(const CPixelPattern& p)
{
    const QByteArray bytes(
        reinterpret_cast<const char*>(p.GetPixels()), qsizetype(p.fRowBytes * p.fHeight));
    return bytes.toHex(' ').toUpper().toStdString();
}

TEST(PatternPixels, OneBitPatternsReduceToTheirTile)
{
    // One byte per row, highest bit at the left, and a set bit is black. A null pixels entry means
    // that just the size is compared.
    struct Case {
        uint8_t bits[8];
        uint32_t width, height;
        const char* pixels;
    };
    // Evenly scattered bits become a single grey: 0x55/0xAA has half its bits set and gives 7F,
    // 0x88/0x22 a quarter and gives BF. Others shrink to the smallest repeat: 0x80 in every fourth
    // row has no repeat across, so 8 x 4, while 0xCC repeats after 4 bits, so 4 x 4.
    const Case cases[] = {
        {{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, 1, 1, "7F 7F 7F FF"},
        {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, 1, 1, "BF BF BF FF"},
        {{0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}, 1, 1, "4F 4F 4F FF"},
        {{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, 1, 2, "00 00 00 FF FF FF FF FF"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, "FF FF FF FF"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 1, "00 00 00 FF"},
        {{0x80, 0, 0, 0, 0x80, 0, 0, 0}, 8, 4, nullptr},
        {{0xCC, 0xCC, 0, 0, 0xCC, 0xCC, 0, 0}, 4, 4, nullptr},
        {{0x11, 0x00, 0x11, 0x00, 0x11, 0x00, 0x11, 0x00}, 4, 2,
            "FF FF FF FF FF FF FF FF FF FF FF FF 00 00 00 FF "
            "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.bits, c.bits + 8)));
        const CPixelPattern p(c.bits);
        EXPECT_EQ(p.fWidth, c.width);
        EXPECT_EQ(p.fHeight, c.height);
        EXPECT_EQ(p.fRowBytes, 4 * int64_t(c.width));
        EXPECT_EQ(p.fBitsPerChannel, 8u);
        EXPECT_EQ(p.fRotation, 0);
        if (c.pixels) {
            EXPECT_EQ(PixelHex(p), c.pixels);
        }
    }
    const uint8_t corner[8] = {0x80, 0, 0, 0, 0x80, 0, 0, 0};
    const CPixelPattern p(corner);
    // Rows are 8 x 4 = 32 bytes, so byte 4 is the second pixel and byte 32 the start of the second
    // row.
    EXPECT_EQ(p.GetPixels()[0], 0x00);
    EXPECT_EQ(p.GetPixels()[4], 0xFF);
    EXPECT_EQ(p.GetPixels()[32], 0xFF);
}

TEST(PatternPixels, LegacyColourPatterns)
{
    // The third entry is numbered 7 and is still found by index 2, so the place in the table
    // counts and not the number.
    const ColorSpec table[] = {{0, {0xFFFF, 0xFFFF, 0xFFFF}}, {1, {0x1234, 0x5678, 0x9ABC}},
        {7, {0x0100, 0x0200, 0x0300}}};
    // 2 x 2 of 2-bit indexes: 0 1 / 2 3 (3 is beyond the table and not the last value).
    const uint8_t indexed[] = {0x10, 0x00, 0xB0, 0x00};
    LegacyColorPattern two;
    two.pixMap.bounds = {0, 0, 2, 2};
    two.pixMap.rowBytes = int16_t(0x8002); // the top bit is a flag
    two.pixMap.pixelSize = 2;
    two.table = table;
    two.lastIndex = 2;
    two.data = indexed;
    two.dataSize = sizeof indexed;
    const CPixelPattern p(two);
    EXPECT_EQ(p.fWidth, 2u);
    EXPECT_EQ(p.fHeight, 2u);
    // Components keep their high byte, 0x1234 becoming 12. Index 3 gives opaque black.
    EXPECT_EQ(PixelHex(p), "FF FF FF FF 12 56 9A FF 01 02 03 FF 00 00 00 FF");

    // Direct colour: 16-bit 5-5-5 and 32-bit pixels, the latter byte-reversed for format 32.
    const uint8_t direct16[] = {0x7C, 0x1F};
    LegacyColorPattern sixteen;
    sixteen.pixMap.bounds = {0, 0, 1, 1};
    sixteen.pixMap.rowBytes = 2;
    sixteen.pixMap.pixelType = 16;
    sixteen.pixMap.pixelSize = 16;
    sixteen.data = direct16;
    sixteen.dataSize = 2;
    EXPECT_EQ(PixelHex(CPixelPattern(sixteen)), "F8 00 F8 FF");

    // Reversed, the bytes read 00 11 22 33: an unused byte, then red, green, blue. Alpha comes out
    // as FF, not as the 00.
    const uint8_t direct32[] = {0x33, 0x22, 0x11, 0x00};
    LegacyColorPattern thirtyTwo;
    thirtyTwo.pixMap.bounds = {0, 0, 1, 1};
    thirtyTwo.pixMap.rowBytes = 4;
    thirtyTwo.pixMap.pixelType = 16;
    thirtyTwo.pixMap.pixelSize = 32;
    thirtyTwo.pixMap.planeBytes = 32;
    thirtyTwo.data = direct32;
    thirtyTwo.dataSize = 4;
    EXPECT_EQ(PixelHex(CPixelPattern(thirtyTwo)), "11 22 33 FF");
}

TEST(PatternPixels, LegacyColourPatternsStayInsideTheirData)
{
    const uint8_t data[] = {0xFF, 0xFF};
    LegacyColorPattern huge;
    huge.pixMap.bounds = {0, 0, 30000, 30000};
    huge.pixMap.rowBytes = 1;
    huge.pixMap.pixelSize = 8;
    huge.data = data;
    huge.dataSize = sizeof data;
    const CPixelPattern p(huge);
    // One byte per row holds one 8-bit pixel, and 2 bytes of data make 2 rows, so the claimed
    // 30000 x 30000 shrinks to 1 x 2.
    EXPECT_EQ(p.fWidth, 1u);
    EXPECT_EQ(p.fHeight, 2u);

    // Bottom and right lie before top and left, giving -5, which counts as 0.
    huge.pixMap.bounds = {5, 5, 0, 0};
    EXPECT_EQ(CPixelPattern(huge).fWidth, 0u);
}

TEST(PatternPixels, EqualityAndCopies)
{
    uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const CPixelPattern a(8, 2, 1, 0.0f, pixels);
    const CPixelPattern copy(a);
    EXPECT_TRUE(a.IsEqual(copy));
    EXPECT_EQ(PixelHex(copy), PixelHex(a));

    const CPixelPattern turned(8, 2, 1, 90.0f, pixels);
    EXPECT_TRUE(a.IsDifferent(turned));
    // The first pattern made its own copy of the 8, so the change shows up as a difference.
    pixels[7] = 9;
    EXPECT_FALSE(a.IsEqual(CPixelPattern(8, 2, 1, 0.0f, pixels)));

    // The same pixels in a built-in class are a different class.
    const CGreyPattern& grey = GetGreyPattern();
    const CPixelPattern plain(grey);
    EXPECT_TRUE(plain.IsEqual(CPixelPattern(plain)));
    EXPECT_FALSE(plain.IsEqual(grey));

    TDynamicArray<GradientStop> stops;
    EXPECT_FALSE(a.IsEqual(CGradientPattern(1, stops, 0, 0.5, 0.5)));
}

TEST(PatternPixels, BuiltInGreys)
{
    InitBuiltInPatterns();
    EXPECT_EQ(GetGreyModePattern(), &GetGreyModeInstance());
    EXPECT_EQ(PixelHex(GetGreyPattern()), "FF FF FF FF 00 00 00 00 00 00 00 00 FF FF FF FF");
    EXPECT_EQ(PixelHex(GetGreyModeInstance()),
        "00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF "
        "00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00");
    EXPECT_EQ(PixelHex(GetSelectionGreyPattern()),
        "FF FF FF FF 00 00 00 FF 00 00 00 FF 00 00 00 FF "
        "00 00 00 FF 00 00 00 FF FF FF FF FF 00 00 00 FF");
    EXPECT_EQ(GetSelectionGreyPattern().GetID(), 0x1000011u);
}

TEST(PatternGradients, EqualityIgnoresStopPositions)
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {1, 0, 0, 1, 0});
    stops.Append(GradientStop {0, 0, 1, 1, 1});
    const CGradientPattern a(1, stops, 30, 0.5, 0.5);
    stops[1].position = 0.75f;
    const CGradientPattern moved(1, stops, 30, 0.5, 0.5);
    EXPECT_TRUE(a.IsEqual(moved));
    EXPECT_TRUE(a.IsEqual(CGradientPattern(a)));

    stops[1].alpha = 0.5f;
    EXPECT_TRUE(a.IsDifferent(CGradientPattern(1, stops, 30, 0.5, 0.5)));
    // Put back, so the cases that follow do not differ in alpha as well.
    stops[1].alpha = 1;
    EXPECT_TRUE(a.IsDifferent(CGradientPattern(0, stops, 30, 0.5, 0.5)));
    EXPECT_TRUE(a.IsDifferent(CGradientPattern(1, stops, 30, 0.5, 0.25)));
    // NaN is neither less nor greater than 30, so an equality built from such tests would miss the
    // difference.
    EXPECT_TRUE(a.IsDifferent(CGradientPattern(1, stops, std::nanf(""), 0.5, 0.5)));
    stops.Append(GradientStop {});
    EXPECT_TRUE(a.IsDifferent(CGradientPattern(1, stops, 30, 0.5, 0.5)));
    EXPECT_EQ(a.GetAngle(), 30);
}

TEST(PatternGradients, EvaluatesTheStops)
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {0, 0, 0, 1, 0.2f});
    stops.Append(GradientStop {1, 0.5f, 0, 0.5f, 0.6f});
    stops.Append(GradientStop {1, 1, 1, 0, 1});
    const CGradientPattern g(1, stops, 0, 0.5, 0.5);
    double c[4];
    // Before the first stop at 0.2 its colour is held; in the same way 1.5 gives the last stop.
    g.Evaluate(0, c);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[3], 1);
    g.Evaluate(0.6f, c); // exactly on the inner stop
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 0.5);
    EXPECT_EQ(c[3], 0.5);
    // Halfway between 0.2 and 0.6, so the mean of the two stops: red 0.5, green 0.25, alpha 0.75.
    g.Evaluate(0.4f, c);
    EXPECT_NEAR(c[0], 0.5, 1e-6);
    EXPECT_NEAR(c[1], 0.25, 1e-6);
    EXPECT_NEAR(c[3], 0.75, 1e-6);
    g.Evaluate(0.8f, c);
    EXPECT_NEAR(c[1], 0.75, 1e-6);
    g.Evaluate(1.5, c);
    EXPECT_EQ(c[2], 1);
    EXPECT_EQ(c[3], 0);

    TDynamicArray<GradientStop> one;
    one.Append(GradientStop {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    const CGradientPattern single(1, one, 0, 0.5, 0.5);
    // With one stop there is no interval to interpolate in, so its colour holds on both sides.
    for (double t : {0.0, 0.5, 1.0}) {
        single.Evaluate(t, c);
        EXPECT_EQ(c[0], 0.1f);
        EXPECT_EQ(c[3], 0.4f);
    }
}

TEST(PatternGradients, RadiusReachesTheFarthestCorner)
{
    TDynamicArray<GradientStop> stops;
    // Distances go to the farther side in each direction. From the middle that is 50 and 25; from
    // (0.8, 0.1) it is 0.8 x 100 = 80 and 0.9 x 50 = 45.
    EXPECT_NEAR(CGradientPattern(0, stops, 0, 0.5, 0.5).RadiusForBox(100, 50), 55.9017, 1e-4);
    EXPECT_DOUBLE_EQ(CGradientPattern(0, stops, 0, 0, 0).RadiusForBox(100, 50), std::sqrt(12500.0));
    EXPECT_DOUBLE_EQ(
        CGradientPattern(0, stops, 0, 0.8, 0.1).RadiusForBox(100, 50), std::hypot(80.0, 45.0));
}

TEST_F(PatternList, ConvertScaleForResolution)
{
    EXPECT_FLOAT_EQ(ConvertScaleForResolution(LongRatio {1, 1}), 4318.0f);
    // The result grows as the ratio shrinks: 4318 x 48 = 207264.
    EXPECT_FLOAT_EQ(ConvertScaleForResolution(LongRatio {1, 48}), 207264.0f);
}

} // namespace
