/*
 * Checks how palette colours move between bytes and memory. A single entry has a version 7 form of
 * eight 16-bit words and a version 8 form of three floats and five words, while a legacy palette
 * block holds 16-byte entries behind a 16-byte header. The ColorList tests then read whole lists,
 * where the version and a presence flag decide what comes before the entries. Several tests check
 * the stream position as well as the values, because a reader that takes the wrong number of bytes
 * would misplace whatever follows.
 */
#include "engine/document/ColorInfo.h"
#include "engine/document/ColorList.h"

#include "../stream/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ColorInfo, DefaultIsWhite)
{
    const ColorInfo c;
    EXPECT_EQ(c.fRed, 1);
    EXPECT_EQ(c.fGreen, 1);
    EXPECT_EQ(c.fBlue, 1);
    for (int16_t w : c.fReserved)
        EXPECT_EQ(w, 0);
    EXPECT_EQ(c.GetID(), 0x1000000u);
}

TEST(ColorInfo, Version7EntryReadsAsFractionsAndWritesTheFloatForm)
{
    // Three component words, then five reserved words, high byte first. A component is its word
    // divided by 65535, so FFFF gives 1, and the reserved words are signed, so FFFE gives -2.
    HexStream in("FFFF 0000 8000 0001 FFFE 0003 0004 0005");
    ColorInfo c;
    c.ReadObjectFromStream(in, 7);
    EXPECT_EQ(in.GetMarker(), 16);
    EXPECT_EQ(c.fRed, 1.0f);
    EXPECT_EQ(c.fGreen, 0.0f);
    // The division is done in double and narrowed once, so the exact comparison holds.
    EXPECT_EQ(c.fBlue, float(32768 / 65535.0));
    EXPECT_EQ(c.fReserved[1], -2);

    QLMemoryStream out;
    c.WriteObjectToStream(out);
    EXPECT_EQ(Hex(out), "3F 80 00 00 00 00 00 00 3F 00 00 80 00 01 FF FE 00 03 00 04 00 05");

    out.SetMarker(0, kFromStart);
    ColorInfo back;
    back.ReadObjectFromStream(out, 8);
    // Three floats of 4 bytes and five words of 2 bytes make 22.
    EXPECT_EQ(out.GetMarker(), 22);
    EXPECT_TRUE(back.IsEqual(c));
    EXPECT_EQ(back.fReserved[4], 5);
}

TEST(ColorInfo, ShortStreamThrowsReadError)
{
    // Six bytes hold the first float and half of the second.
    HexStream in("3F80 0000 0000");
    ColorInfo c;
    EXPECT_EQ(ThrownCode([&] { c.ReadObjectFromStream(in, 8); }), kErrReadError);
}

TEST(ColorInfo, EqualityComparesTheComponentsOnly)
{
    ColorInfo a(0.25f, 0.5f, 0.75f);
    ColorInfo b = a;
    b.fReserved[2] = 9;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsDifferent(b));
    b.fBlue = 0.7f;
    EXPECT_TRUE(a.IsDifferent(b));
    // A NaN component is unequal to itself, so such a colour never matches, not even the same
    // object.
    ColorInfo nan(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    EXPECT_FALSE(nan.IsEqual(nan));
}

// The count goes into the first two bytes, high byte first, and is independent of the number of
// zeroed entries, so a test can announce more entries than the block holds.
QByteArray LegacyPalette(int16_t count, int entries)
{
    QByteArray block(16 + 16 * entries, '\0');
    block[0] = char(uint16_t(count) >> 8);
    block[1] = char(count & 0xFF);
    return block;
}

TEST(ColorInfo, LegacyPaletteWidensBytesAndKeepsTheWords)
{
    QByteArray block = LegacyPalette(2, 2);
    // A component widens as first * 256 + (first + second): FF 00 gives 65535, 80 00 gives 0x8080.
    const char entry0[] = {'\xFF', '\x00', '\x80', '\x00', '\x01', '\x02', '\x00', '\x07'};
    std::memcpy(block.data() + 16, entry0, sizeof entry0);
    // The last byte of the first entry, the low half of its fifth reserved word.
    block[16 + 15] = '\x09';
    block[32] = '\x40';
    block[33] = '\x10'; // a second byte that is not zero

    const std::vector<ColorInfo> palette
        = ColorInfo::ReadLegacyPalette(block.constData(), size_t(block.size()));
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0].fRed, 1.0f);
    EXPECT_EQ(palette[0].fGreen, float(0x8080 / 65535.0));
    EXPECT_EQ(palette[0].fBlue, float(0x0103 / 65535.0)); // 1 * 256 + (1 + 2)
    EXPECT_EQ(palette[0].fReserved[0], 7);
    EXPECT_EQ(palette[0].fReserved[4], 9);
    EXPECT_EQ(palette[1].fRed, float((0x40 * 256 + 0x50) / 65535.0));
}

TEST(ColorInfo, LegacyPaletteReadsNoMoreEntriesThanTheBlockHolds)
{
    for (int16_t count : {int16_t(0), int16_t(-3)})
        EXPECT_TRUE(ColorInfo::ReadLegacyPalette(LegacyPalette(count, 1).constData(), 32).empty());

    const QByteArray block = LegacyPalette(300, 2);
    EXPECT_EQ(ColorInfo::ReadLegacyPalette(block.constData(), size_t(block.size())).size(), 2u);
    // (47 - 16) / 16 leaves room for one whole entry; the 15 bytes after it are dropped.
    EXPECT_EQ(ColorInfo::ReadLegacyPalette(block.constData(), 47).size(), 1u);
    EXPECT_TRUE(ColorInfo::ReadLegacyPalette(block.constData(), 10).empty());
    EXPECT_TRUE(ColorInfo::ReadLegacyPalette(nullptr, 0).empty());
}

TEST(ColorList, Version7ListSkipsItsHeaderAndFourCountedEntries)
{
    // Presence word, count 6, seven header words, two entries.
    HexStream in("0000000000000001 0006 0000 0000 0000 0000 0000 0000 0000"
                 "FFFF FFFF FFFF 0000 0000 0000 0000 0000"
                 "0000 0000 0000 0000 0000 0000 0000 0000");
    std::vector<ColorInfo> palette;
    // The count of 6 includes four that have no entry, so two are read.
    ReadColorListFromStream(in, palette, 7, true);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_TRUE(palette[0].IsEqual(ColorInfo(1, 1, 1)));
    EXPECT_TRUE(palette[1].IsEqual(ColorInfo(0, 0, 0)));
    EXPECT_EQ(in.GetMarker(), in.GetLength());
}

TEST(ColorList, SmallOldCountsAndAbsentListsReadNoEntries)
{
    for (const char* count : {"0003", "0000", "FFFF"}) {
        SCOPED_TRACE(count);
        // The count and seven header words make 16 bytes, which are consumed even when no entry
        // follows.
        const std::string hex = std::string(count) + " 0000 0000 0000 0000 0000 0000 0000";
        HexStream in(hex.c_str());
        std::vector<ColorInfo> palette;
        ReadColorListFromStream(in, palette, 6, false);
        EXPECT_TRUE(palette.empty());
        EXPECT_EQ(in.GetMarker(), 16);
    }
    // A zero presence word ends the read; nothing follows that could supply a count.
    HexStream absent("0000000000000000");
    std::vector<ColorInfo> palette;
    ReadColorListFromStream(absent, palette, 8, true);
    EXPECT_TRUE(palette.empty());
}

TEST(ColorList, Version8ListCountsEveryEntry)
{
    // In version 8 the entries follow the count directly, and the count is taken as it stands.
    HexStream in("0001 3F800000 00000000 00000000 0000 0000 0000 0000 0000");
    std::vector<ColorInfo> palette;
    ReadColorListFromStream(in, palette, 8, false);
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_TRUE(palette[0].IsEqual(ColorInfo(1, 0, 0)));

    // The second entry has two bytes. The read throws, but the entry already completed stays in
    // the vector.
    HexStream truncated("0002 3F800000 00000000 00000000 0000 0000 0000 0000 0000 3F80");
    std::vector<ColorInfo> partial;
    EXPECT_EQ(
        ThrownCode([&] { ReadColorListFromStream(truncated, partial, 8, false); }), kErrReadError);
    EXPECT_EQ(partial.size(), 1u);
}

} // namespace
