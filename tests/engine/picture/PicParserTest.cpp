/*
 * Runs hand-written pictures through PicParserImpl and compares the calls that reach a
 * RecordingPicBuilder, then tests the opcode table and PictDataCursor on their own. Hex turns
 * spaced digits into bytes, and ParseOpcodes puts the ten leading bytes before them, so a case
 * spells out just its opcodes and their data. Skipped opcodes leave no call, so a wrong skip shows
 * in the calls that follow or in a failed parse. The cursor tests check how far each record read
 * advances and what a block that ends early yields.
 */
#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/picture/PicParser.h"
#include "engine/picture/PictDataCursor.h"
#include "engine/picture/PictOpcodeTable.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"

#include "engine/picture/RecordingPicBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Spaces are dropped first and the digits then taken in pairs, so the grouping has no effect:
// "02FF" and "02 FF" both give 2 and 255.
std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c != ' ')
            digits += c;
    }
    // The bound on i + 1 leaves out a single last digit: "ABC" gives the one byte 0xAB.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct Parsed {
    bool fOk = false;
    std::vector<std::string> fCalls;
};

// A picture: size word and frame, then the opcodes given.
Parsed ParseOpcodes(const std::string& opcodes)
{
    // Two size bytes and eight frame bytes put the first opcode at offset 10. The size word of 0
    // does not end the parse; the length passed to Parse is the limit.
    const std::vector<uint8_t> bytes = Hex("0000 0000000000000000 " + opcodes);
    RecordingPicBuilder builder;
    PicParserImpl parser(&builder);
    Parsed p;
    p.fOk = parser.Parse(bytes.data(), bytes.size());
    // Copied out because the builder dies on return. After a failed parse the list still holds the
    // calls made before the failure.
    p.fCalls = builder.fCalls;
    return p;
}

using Calls = std::vector<std::string>;

} // namespace

TEST(PicParserTest, ReportsWhatTheBuilderNeedsAndSkipsTheRest)
{
    struct Case {
        std::string fOpcodes;
        bool fOk;
        Calls fCalls;
    };
    // In these rows the number in a shape call equals the low three bits of its opcode: 0x0034
    // gives Rect(4), 0x0039 Rect(1), 0x006C Arc(4), while 0x0030 has 0 there and makes no call.
    // Data of odd length takes a pad byte, so the next opcode starts at an even offset.
    const Case cases[] = {
        {"0011 02FF 00A1 0064 0003 616263 00 00FF", true,
            {"Version(2)", "Comment(100, 3, \"abc\")", "EndPicture"}},
        // LongText: point, count, text and a pad byte after an even count.
        {"0028 00000000 02 4142 00 00FF", true, {"Comment(43, 2, \"AB\")", "EndPicture"}},
        {"0029 05 01 41 00 00FF", true, {"Comment(43, 1, \"A\")", "EndPicture"}},
        {"002B 0101 02 4142 00 00FF", true, {"Comment(43, 2, \"AB\")", "EndPicture"}},
        // fillRect reports; frameRect is skipped by its 8 bytes.
        {"0034 0000000A000A0014 0030 0000000A000A0014 00FF", true, {"Rect(4)", "EndPicture"}},
        {"0039 0044 0001000200030004 0059 0064 000000000000000000000000 006C 00000000 00FF", true,
            {"Rect(1)", "RRect(4)", "Oval(1)", "Arc(4)", "Arc(4)", "EndPicture"}},
        {"0071 000A 0000000000000000 0084 0004 0000 00FF", true, {"Poly(1)", "Rgn(4)", "EndPicture"}},
        {"00A0 0082 001A FFFF 0000 8000 00FF", true, {"Comment(130, 0, \"\")", "SetForeColor", "EndPicture"}},
        // Table-driven skips: a word-length reserved opcode, a region of 10, TxFace's odd byte.
        {"0024 0003 AABBCC 00 0001 000A 0000000000000000 0004 01 00 0C00 " + std::string(48, '0')
                + " 00FF",
            true, {"EndPicture"}},
        // The end of the data before the end opcode, an opcode outside the table, a short read.
        {"0011 02FF", false, {"Version(2)"}},
        {"1101 00FF", false, {}},
        {"00A1 0064 0010 6162", false, {}},
        {"0071 0001", false, {}},
    };
    for (const Case& c : cases) {
        const Parsed p = ParseOpcodes(c.fOpcodes);
        EXPECT_EQ(p.fOk, c.fOk) << c.fOpcodes;
        EXPECT_EQ(p.fCalls, c.fCalls) << c.fOpcodes;
    }
}

TEST(PicParserTest, PatternsReachTheBuilderAsCopies)
{
    const std::vector<uint8_t> bytes = Hex("0000 0000000000000000 0009 0102030405060708 00FF");
    RecordingPicBuilder builder;
    PicParserImpl parser(&builder);
    ASSERT_TRUE(parser.Parse(bytes.data(), bytes.size()));
    // The caller owns the pattern it gets, hence the FreePicPattern below.
    PicPattern* pen = builder.GetPenPattern();
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->patType, 0);
    EXPECT_EQ(pen->patData, (std::vector<uint8_t> {1, 2, 3, 4, 5, 6, 7, 8}));
    FreePicPattern(pen);
    EXPECT_EQ(builder.GetFillPattern(), nullptr);

    // A pixel pattern of 2 rows of 2 bytes with a two-entry colour table.
    const std::string pixPat = "0014 0001 0000000000000000 8002 0000 0000 0002 0002 "
                               "0000 0000 00000000 00480000 00480000 0000 0008 0001 0008 "
                               "00000000 00000000 00000000 "
                               "00000000 0000 0001 0000FFFFFFFFFFFF 0001000000000000 "
                               "AABB CCDD 00FF";
    // The row word 8002 has its top bit set above a count of 2 bytes a row, so two rows take the
    // four bytes AABB CCDD. The colour table's size word 0001 is the last index, hence two
    // entries.
    const std::vector<uint8_t> pix = Hex("0000 0000000000000000 " + pixPat);
    RecordingPicBuilder second;
    PicParserImpl again(&second);
    ASSERT_TRUE(again.Parse(pix.data(), pix.size()));
    PicPattern* fill = second.GetFillPattern();
    ASSERT_TRUE(fill && fill->patMap && fill->colorTable);
    EXPECT_EQ(fill->patXValid, -1);
    EXPECT_EQ(fill->colorTable->entries.size(), 2u);
    EXPECT_EQ(fill->patData, (std::vector<uint8_t> {0xAA, 0xBB, 0xCC, 0xDD}));
    FreePicPattern(fill);

    // Negative bounds or a pixel count beyond the picture fail without reading past it.
    std::string negative = pixPat;
    // The first "0002 0002" is the bottom and right of the bounds; FFFE makes the bottom -2, above
    // the top of 0.
    negative.replace(negative.find("0002 0002"), 9, "FFFE 0002");
    EXPECT_FALSE(ParseOpcodes(negative).fOk);
    std::string large = pixPat;
    // Below its top bit BFFF asks for 16383 bytes a row, far more than the picture holds.
    large.replace(large.find("8002"), 4, "BFFF");
    EXPECT_FALSE(ParseOpcodes(large).fOk);
}

// The builder hears nothing of bitmaps, so the test rests on the end opcode being found. The
// packed rows take 3 and 2 bytes with their count bytes, and the odd total of 5 needs the pad
// byte.
TEST(PicParserTest, BitOpcodesAreReadToTheirEnd)
{
    // BitsRect of rowBytes 2, 2 rows; PackBitsRect of rowBytes 8 with byte-counted rows.
    const Parsed p = ParseOpcodes(
        "0090 0002 0000000000020010 0000000000020010 0000000000020010 0000 AAAA BBBB "
        "0098 0008 0000000000020040 0000000000020040 0000000000020040 0000 02 FF00 01 7F 00 "
        "00FF");
    EXPECT_TRUE(p.fOk);
    EXPECT_EQ(p.fCalls, Calls {"EndPicture"});
}

TEST(PicParserTest, TheOpcodeTableCoversThePublishedRows)
{
    int64_t count = 0;
    const PictOpcode* rows = PictOpcodeRows(&count);
    // Each range must start after the one before it ends, so an opcode can match one row at most.
    for (int64_t i = 1; i < count; ++i)
        EXPECT_GT(rows[i].fFirst, rows[i - 1].fLast) << rows[i].fName;
    EXPECT_STREQ(FindPictOpcode(0x0036)->fName, "Reserved");
    EXPECT_EQ(FindPictOpcode(0x0036)->fDataLength, 8);
    EXPECT_EQ(FindPictOpcode(0x00D5)->fDataLength, kLongLength);
    EXPECT_EQ(FindPictOpcode(0x0C00)->fDataLength, 24);
    EXPECT_EQ(FindPictOpcode(0x0100), nullptr);
}

TEST(PictDataCursorTest, RecordsConsumeTheirExactWidths)
{
    // Larger than the longest record below, 80 bytes, so no read can run short here.
    std::vector<uint8_t> block(100, 0);
    struct Case {
        const char* fName;
        uint64_t fBytes;
        void (*fRead)(PictDataCursor&);
    };
    const Case cases[] = {
        {"pen", 72, [](PictDataCursor& c) { PenModel p; c.ReadPenModel(p); }},
        {"parallel", 48, [](PictDataCursor& c) { ParallelAttr a; c.ReadParallelPen(a); }},
        {"pixmap", 50, [](PictDataCursor& c) { PixMap m; c.ReadPixMap(m); }},
        {"format", 40, [](PictDataCursor& c) { DDimFormat f; c.ReadDimFormat(f); }},
        {"standard", 80, [](PictDataCursor& c) { DimStd d; c.ReadDimStd(d); }},
        {"fill", 28, [](PictDataCursor& c) { FillModel f; c.ReadFillModel(f); }},
    };
    for (const Case& c : cases) {
        PictDataCursor cursor(block.data(), block.size());
        c.fRead(cursor);
        EXPECT_EQ(cursor.GetPosition(), c.fBytes) << c.fName;
        EXPECT_FALSE(cursor.Overran()) << c.fName;
    }
}

TEST(PictDataCursorTest, FieldsAndShortBlocks)
{
    std::vector<uint8_t> pen(72, 0);
    // Big-endian words: bytes 64 and 65 hold the first ratio, 66 and 67 the second. A stored 0 is
    // read as 100, while 50 stays 50.
    pen[64] = 0;
    pen[65] = 0; // ratio 1 stored 0
    pen[67] = 50; // ratio 2 stored 50
    pen[39] = 0; // width 0
    PenModel model;
    PictDataCursor(pen.data(), pen.size()).ReadPenModel(model);
    EXPECT_EQ(model.fEndCapRatio[0], 100);
    EXPECT_EQ(model.fEndCapRatio[1], 50);

    // Four big-endian words whose signs must survive the widening to 32 bits: FFFF becomes -1, not
    // 65535.
    const uint8_t minus[8] = {0xFF, 0xFF, 0, 1, 0x80, 0, 0x7F, 0xFF};
    int32_t rect[4];
    PictDataCursor(minus, 8).ReadShortRectAsInt(rect);
    EXPECT_EQ(rect[0], -1);
    EXPECT_EQ(rect[1], 1);
    EXPECT_EQ(rect[2], -32768);
    EXPECT_EQ(rect[3], 32767);

    // A short block is not read beyond: the rest reads as zero.
    PictDataCursor shortCursor(minus, 6);
    DimStd standard;
    // Preset to a value other than 0, so the check below proves that the read past the end wrote a
    // zero here.
    standard.dsCenterExt = 5;
    shortCursor.ReadDimStd(standard);
    EXPECT_TRUE(shortCursor.Overran());
    EXPECT_EQ(shortCursor.GetPosition(), 6u);
    EXPECT_EQ(standard.dsType, -1);
    EXPECT_EQ(standard.dsCenterExt, 0);
}
