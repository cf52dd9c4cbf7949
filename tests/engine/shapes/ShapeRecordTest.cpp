/*
 * Checks how shapes are written to and read from binary records, mostly against bytes built by
 * hand. A record starts with a 12-byte prefix, which the reading constructors expect to be
 * consumed already, so the tests set the marker to 12 first. Those constructors take the header;
 * ReadExtraData runs afterwards to enter the shape in the hash table and to read the link block of
 * version 6. Until references are resolved, fPrev and fOwner hold stored numbers instead of
 * addresses and must not be followed. The remaining tests cover the other platform's header, with
 * its colour and dash tables, and damaged or truncated input.
 */
#include "ShapeTestSupport.h"

#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeReaderContext.h"

#include <cmath>

using namespace shape_test;

namespace {

// Runs the reading constructor of CQLShape and nothing more, so the stream's marker afterwards
// shows where the common header ends.
struct ReadShape : CQLShape {
    ReadShape(LStream* s, int type)
        : CQLShape(s, type)
    {
    }
};

// The same for a shape with a fill, whose header goes on for another 36 bytes.
struct ReadFillShape : CQLFillShape {
    ReadFillShape(LStream* s, int type)
        : CQLFillShape(s, type)
    {
    }
};

// Goes through the constructor for the other platform's header. Each table is passed with its
// number of entries, which bounds the colour and dash numbers found in the data.
struct ForeignShape : CQLFillShape {
    ForeignShape(int type, LStream* s, const void* colors, uint64_t count, const DashStyle* dashes,
        uint64_t dashCount)
        : CQLFillShape(type, s, colors, count, dashes, dashCount)
    {
    }
};

// The common header of the record every test shape below writes.
Bytes ExpectedHeader(int32_t type, int32_t length, int32_t infoPosition, uint64_t identity,
    uint64_t owner, int32_t linkFlag, int64_t infoFlag)
{
    // The prefix takes bytes 0 to 11. The identity is then at 36, the owner at 44, the pen at 80
    // to 141, the two flag words at 142 and the reserved fields at 150 to 165, which makes 166
    // bytes in all.
    Bytes b;
    b.I32(type).I32(length).I32(infoPosition);
    b.F64(2).F64(3).F64(0);
    b.I64(int64_t(identity)).I64(int64_t(owner)).I64(0x0102030405060708);
    b.I32(linkFlag).I64(infoFlag).F64(0);
    b.DefaultPen();
    b.I32(0x0C08).I32(0x1234);
    // These are zero although Prepare sets fReserved1 to fReserved3 to other values: the writer
    // must not pass them on.
    b.I64(0).I32(0).I32(0);
    return b;
}

// Sets the values that ExpectedHeader has as constants, so the two must be changed together.
void Prepare(CQLShape& s)
{
    s.fShapeType = 7;
    s.fDatum = CoordPoint(2, 3);
    s.SetPenStyle(1);
    s.SetLocked(true);
    s.fFlags2 = 0x1234;
    // Eight different bytes, so that a wrong byte order shows up in the comparison.
    s.fReserved0 = 0x0102030405060708;
    s.fReserved1 = 5;
    s.fReserved2 = 6;
    s.fReserved3 = 7;
}

TEST(ShapeRecordTest, HeaderOfAPlainShapeByteForByte)
{
    PointsShape shape;
    Prepare(shape);
    QLMemoryStream out;
    shape.WriteToStream(&out);

    // The length does not count the prefix: 166 bytes of header, 12 of class data and 8 for the
    // link count make 186, less 12 is 174.
    Bytes expected = ExpectedHeader(7, 174, 0, 1, 0, 0, 0);
    ASSERT_EQ(expected.Size(), 166u);
    expected.I32(0).I32(0).I32(0); // no class data of its own
    expected.I64(0); // no link entries
    EXPECT_EQ(StreamBytes(out), expected.Data());
    // The marker must be left at the end, so that the next shape written to the stream follows
    // directly.
    EXPECT_EQ(out.GetMarker(), out.GetLength());
}

TEST(ShapeRecordTest, ReadBackKeepsFieldsAndClearsReservedOnes)
{
    PointsShape shape;
    Prepare(shape);
    shape.fAngle = 12.5f;
    QLMemoryStream out;
    shape.WriteToStream(&out);

    // A new stream over the written bytes, so reading does not depend on the state of the one
    // written to.
    QLMemoryStream in = StreamOf(StreamBytes(out));
    in.SetMarker(12, kFromStart); // the reader has taken the prefix
    ReadShape read(&in, 7);
    EXPECT_EQ(in.GetMarker(), 166);
    EXPECT_EQ(read.fShapeType, 7);
    EXPECT_EQ(read.fDatum, CoordPoint(2, 3));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(read.fPrev), 1u); // the stored identity
    EXPECT_EQ(read.fOwner, nullptr);
    EXPECT_EQ(read.fAngle, 12.5f);
    EXPECT_EQ(read.fFlags, 0x0C08);
    EXPECT_EQ(read.fFlags2, 0x1234);
    EXPECT_EQ(read.GetPenStyle(), 1);
    EXPECT_TRUE(read.IsLocked());
    EXPECT_FALSE(read.fPenModel.IsDifferent(shape.fPenModel));
    EXPECT_EQ(read.fReserved0, 0x0102030405060708); // kept as read
    EXPECT_EQ(read.fReserved1, 0);
    EXPECT_EQ(read.fReserved2, 0);
    EXPECT_EQ(read.fReserved3, 0);
    EXPECT_EQ(read.fSurfaceManager, nullptr);
}

TEST(ShapeRecordTest, ReservedFieldsReadAsNonZeroComeBackZero)
{
    Bytes b = ExpectedHeader(7, 0, 0, 9, 0, 0, 0);
    std::vector<uint8_t> bytes = b.Data();
    // Overwrites the 16 bytes of the three reserved fields, the last ones of the header.
    for (int i = 150; i < 166; ++i)
        bytes[size_t(i)] = 0xAB;
    QLMemoryStream in = StreamOf(bytes);
    in.SetMarker(12, kFromStart);
    ReadShape read(&in, 7);
    EXPECT_EQ(read.fReserved1, 0);
    EXPECT_EQ(read.fReserved2, 0);
    EXPECT_EQ(read.fReserved3, 0);
    // fPrev still holds the stored number 9, which is not the address of a shape, so it is cleared
    // before the shape is used any further.
    read.fPrev = nullptr;
    read.fDatum = CoordPoint(2, 3);
    QLMemoryStream out;
    read.WriteToStream(&out);
    const std::vector<uint8_t> written = StreamBytes(out);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 150, written.begin() + 166),
        std::vector<uint8_t>(16, 0));
}

// A stored zero stands for the normal ratio of 1 and must not reach the pen as zero.
TEST(ShapeRecordTest, RatiosStoredAsZeroReadAsOne)
{
    std::vector<uint8_t> bytes = ExpectedHeader(7, 0, 0, 1, 0, 0, 0).Data();
    // The pen's two ratios are its last four bytes, ending at offset 142.
    for (int i = 138; i < 142; ++i)
        bytes[size_t(i)] = 0;
    QLMemoryStream in = StreamOf(bytes);
    in.SetMarker(12, kFromStart);
    ReadShape read(&in, 7);
    EXPECT_EQ(read.GetPenEndCap1Ratio(), 1.0f);
    EXPECT_EQ(read.GetPenEndCap2Ratio(), 1.0f);
}

TEST(ShapeRecordTest, ObjectInformationAndItsPosition)
{
    PointsShape shape;
    Prepare(shape);
    shape.SetObjectInfoField("door", 0);
    shape.SetObjectInfoField("oak", 3);
    QLMemoryStream out;
    shape.WriteToStream(&out);
    const std::vector<uint8_t> bytes = StreamBytes(out);

    // The information starts at byte 178, after 166 bytes of header and 12 of class data. Its
    // position is counted from the end of the prefix, hence 178 - 12 = 166.
    Bytes expected = ExpectedHeader(7, int32_t(bytes.size() - 12), 166 + 12 - 12, 1, 0, 0, 1);
    expected.I32(0).I32(0).I32(0);
    // Each field is a length word followed by its characters, without padding or a closing zero.
    // Unset fields before the last one used still take a length word, here fields 1 and 2.
    expected.I32(4).Raw({'d', 'o', 'o', 'r'}).I32(0).I32(0).I32(3).Raw({'o', 'a', 'k'}).I32(0);
    expected.I64(0);
    EXPECT_EQ(bytes, expected.Data());
    // Offset 12 + the position word holds the length of field 0.
    const int32_t position = int32_t(bytes[8] << 24 | bytes[9] << 16 | bytes[10] << 8 | bytes[11]);
    EXPECT_EQ(bytes[size_t(12 + position + 3)], 4);
}

TEST(ShapeRecordTest, IdentitiesAreNumbersSharedByHeadersAndLinkEntries)
{
    TestContainer group;
    PointsShape member, area;
    member.SetOwner(&group);
    PropListElem link;
    link.fKey = CQLShape::kAreaLinkKey;
    // In memory a link names its target by address; the writer has to replace that with the
    // target's number.
    link.fValue1 = int64_t(reinterpret_cast<intptr_t>(&area));
    member.InsertLink(link);

    QLMemoryStream out;
    {
        // One scope around all three calls makes them share one numbering, so that a number means
        // the same shape in each record.
        ShapeIdentityScope save;
        group.WriteToStream(&out);
        member.WriteToStream(&out);
        area.WriteToStream(&out);
    }
    const std::vector<uint8_t> bytes = StreamBytes(out);
    // Reads eight bytes as one number, high byte first, at any offset.
    auto int64At = [&](size_t at) {
        uint64_t v = 0;
        for (size_t i = 0; i < 8; ++i)
            v = v << 8 | bytes[at + i];
        return v;
    };
    // A record without links or information takes 186 bytes. The member's single link entry adds
    // 36, so the area's record starts at 186 + 186 + 36 = 408.
    const size_t groupRecord = 0, memberRecord = 186, areaRecord = memberRecord + 186 + 36;
    EXPECT_EQ(int64At(groupRecord + 36), 1u);
    EXPECT_EQ(int64At(memberRecord + 36), 2u);
    EXPECT_EQ(int64At(memberRecord + 44), 1u); // the owner's number
    // The member's link entry: count, then key, form, size, C = the area's number.
    EXPECT_EQ(int64At(memberRecord + 178), 1u);
    // The area gets its number here, when the link first mentions it, before its own record is
    // written. The header of that record must then repeat the 3.
    EXPECT_EQ(int64At(memberRecord + 186 + 16), 3u);
    EXPECT_EQ(int64At(areaRecord + 36), 3u);
    EXPECT_EQ(bytes.size(), areaRecord + 186);
    // Nothing of the process's addresses is in the bytes.
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(&area));
    // Tries each byte offset, not just multiples of eight, since fields in a record need not be
    // aligned.
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
        ASSERT_NE(int64At(i), address);

    // A new save numbers afresh.
    QLMemoryStream again;
    area.WriteToStream(&again);
    // Byte 43 is the low byte of the identity at 36. Written outside the scope, the area is number
    // 1 instead of 3.
    EXPECT_EQ(StreamBytes(again)[43], 1);
}

TEST(ShapeRecordTest, AddressesFromOlderFilesAreKeysToo)
{
    // A record whose identity is an address read as a key like any number.
    Bytes b = ExpectedHeader(7, 0, 0, 0x00007F12345678A0, 0x00007F1234567000, 0, 0);
    QLMemoryStream in = StreamOf(b.Data());
    in.SetMarker(12, kFromStart);
    ReadShape read(&in, 7);
    HashTable table;
    ShapeReaderContext context {&in, 7, &table};
    // Version 7 has no link block to read, so no bytes are consumed, but the shape is still
    // entered in the table under its stored identity.
    EXPECT_EQ(read.ReadExtraData(&context), 0);
    EXPECT_EQ(table.Lookup(0x00007F12345678A0), &read);
    // The owner is still the key as read. ReadExtraData does not look it up, and no such shape is
    // in the table.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(read.fOwner), 0x00007F1234567000u);
}

// A version-6 link block after the class data: the length word, then the block.
std::vector<uint8_t> LinkBlock(int16_t count, int32_t size,
    const std::vector<std::pair<uint16_t, int32_t>>& entries, int extraBytes = 0)
{
    // The header of the block is 30 bytes long, with the entry count at offset 6 and the entry
    // size at offset 8.
    Bytes block;
    block.I16(0).I32(0).I16(count).I32(size).I32(0).I32(0).I16(0).I16(0).I16(0).I32(0);
    for (auto [key, value] : entries) {
        block.I16(int16_t(key)).I32(value);
        // An entry uses 6 bytes, a key of 2 and a value of 4. A larger entry size is filled up
        // with zeros that a reader has to step over.
        for (int i = 6; i < size; ++i)
            block.U8(0);
    }
    for (int i = 0; i < extraBytes; ++i)
        block.U8(0);
    Bytes all;
    // The length word counts the block but not itself, which is why the tests expect 2 more bytes
    // to be consumed.
    all.I16(int16_t(block.Size())).Raw(block.Data());
    return all.Data();
}

struct LinkedShape : PointsShape {
    LinkedShape() { fLinks.SetCount(1); } // as read: the link flag was set
};

struct LinkedFillShape : CQLFillShape {
    LinkedFillShape() { fLinks.SetCount(1); }
};

// Has the parallel attributes from the mix-in but is no fill shape, so the opacity under key 503
// must be found through CParallelMixIn.
struct LinkedParallelShape : CQLShape, CParallelMixIn {
    LinkedParallelShape() { fLinks.SetCount(1); }
};

TEST(ShapeRecordTest, VersionSixLinkBlock)
{
    {
        // Opacities by key; other keys become link entries.
        LinkedFillShape shape;
        // Key 502 is the pen's opacity and 501 the fill's. Only the low byte of the value counts:
        // 0x180 gives 0x80, or 128 / 255.
        QLMemoryStream in = StreamOf(LinkBlock(3, 6, {{502, 0x180}, {501, 0x40}, {7, -3}}));
        ShapeReaderContext context {&in, 6, nullptr};
        EXPECT_EQ(shape.ReadExtraData(&context), 2 + 30 + 18);
        EXPECT_EQ(in.GetMarker(), in.GetLength());
        EXPECT_FLOAT_EQ(shape.GetPenOpacity(), 128.0f / 255);
        EXPECT_FLOAT_EQ(shape.GetFillOpacity(), 64.0f / 255);
        // The entry set by the constructor only marked that links were present; it must be gone,
        // leaving just the one with key 7.
        ASSERT_EQ(shape.fLinks.GetCount(), 1u);
        EXPECT_EQ(shape.fLinks[0].fKey, 7);
        EXPECT_EQ(shape.fLinks[0].fValue1, -3);
        EXPECT_EQ(shape.fLinks[0].fWide, 1);
    }
    {
        LinkedParallelShape shape;
        // With an entry size of 8 the two bytes after key and value are consumed too, so the total
        // is 2 + 30 + 8.
        QLMemoryStream in = StreamOf(LinkBlock(1, 8, {{503, 0xFF}}));
        ShapeReaderContext context {&in, 6, nullptr};
        EXPECT_EQ(shape.ReadExtraData(&context), 2 + 30 + 8);
        EXPECT_FLOAT_EQ(shape.fParallelAttr.fFillModel.fOpacity, 1.0f);
    }
    {
        // Version 7, or no link flag: nothing is read.
        LinkedShape shape;
        QLMemoryStream in = StreamOf(LinkBlock(1, 6, {{9, 1}}));
        ShapeReaderContext context {&in, 7, nullptr};
        EXPECT_EQ(shape.ReadExtraData(&context), 0);
        EXPECT_EQ(in.GetMarker(), 0);
    }
}

TEST(ShapeRecordTest, DamagedLinkBlocksReadOnlyWhatTheyHold)
{
    {
        // A negative length: only the length word is consumed.
        LinkedShape shape;
        QLMemoryStream in = StreamOf(Bytes().I16(-7).I32(0).Data());
        ShapeReaderContext context {&in, 6, nullptr};
        EXPECT_EQ(shape.ReadExtraData(&context), 2);
        EXPECT_EQ(in.GetMarker(), 2);
        EXPECT_EQ(shape.fLinks.GetCount(), 0u);
    }
    {
        // A count far beyond the block: only the entries inside it are taken.
        LinkedShape shape;
        // The block has 42 bytes, 30 of header and 12 for two entries, so its length must limit
        // the loop and not the count.
        QLMemoryStream in = StreamOf(LinkBlock(30000, 6, {{11, 1}, {12, 2}}));
        ShapeReaderContext context {&in, 6, nullptr};
        EXPECT_EQ(shape.ReadExtraData(&context), 2 + 30 + 12);
        ASSERT_EQ(shape.fLinks.GetCount(), 2u);
        EXPECT_EQ(shape.fLinks[1].fKey, 12);
    }
    {
        // An entry size far beyond the block.
        LinkedShape shape;
        // Six bytes follow the header, enough for the key and value of one entry. The offset 30
        // plus this size does not fit a signed 32-bit number, so a bounds check adding them in
        // that width would overflow.
        QLMemoryStream in = StreamOf(LinkBlock(2, 0x7FFFFFFF, {}, 6));
        ShapeReaderContext context {&in, 6, nullptr};
        EXPECT_EQ(shape.ReadExtraData(&context), 2 + 36);
        EXPECT_EQ(shape.fLinks.GetCount(), 1u); // the first entry fits, the second does not
    }
    {
        // Shorter than its header: no entries.
        LinkedShape shape;
        QLMemoryStream in = StreamOf(Bytes().I16(4).I16(0).I16(5).Data());
        ShapeReaderContext context {&in, 6, nullptr};
        // The length word and the 4 bytes it announces are consumed, which leaves the stream in
        // step although the block is unusable.
        EXPECT_EQ(shape.ReadExtraData(&context), 6);
        EXPECT_EQ(shape.fLinks.GetCount(), 0u);
    }
    {
        // A block cut short by the end of the data fails as a read error.
        LinkedShape shape;
        // The length word promises 40 bytes but only 4 follow. Unlike a wrong count inside the
        // block, this cannot be skipped over and must raise an exception.
        QLMemoryStream in = StreamOf(Bytes().I16(40).I32(0).Data());
        ShapeReaderContext context {&in, 6, nullptr};
        try {
            shape.ReadExtraData(&context);
            FAIL();
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError);
        }
    }
}

// The other platform's shape header, with a fill part.
std::vector<uint8_t> ForeignHeader(int16_t width, uint8_t border, uint8_t kind, uint16_t style,
    int16_t color, int16_t fillKind = 1, int16_t fillIndex = 2)
{
    Bytes b;
    // The angle is a 16.16 fixed-point number: 0x00018000 is 1.5. The two words after the colour
    // have the same form and give the datum (2, 1).
    b.I32(77).I16(int16_t(0x8000 | 20)).I32(5).I32(0x00018000).I32(0);
    b.I16(width).U8(border).U8(kind).I16(int16_t(style)).I16(color);
    b.I32(0x00020000).I32(0x00010000).I16(0x0009).I32(1);
    b.I16(fillKind).I16(fillIndex);
    return b.Data();
}

std::vector<uint8_t> ColorTable(std::initializer_list<std::array<float, 3>> colors)
{
    std::vector<uint8_t> table;
    for (const auto& c : colors) {
        // A row takes 30 bytes, with red, green and blue as floats at offsets 8, 12 and 16 in the
        // machine's own byte order. In the second row they start at 38, which is not a multiple of
        // four.
        std::vector<uint8_t> row(30, 0);
        std::memcpy(&row[8], &c[0], 4);
        std::memcpy(&row[12], &c[1], 4);
        std::memcpy(&row[16], &c[2], 4);
        table.insert(table.end(), row.begin(), row.end());
    }
    return table;
}

TEST(ShapeRecordTest, OtherPlatformHeader)
{
    const std::vector<uint8_t> colors = ColorTable({{0.5f, 0.25f, 1}, {0.1f, 0.2f, 0.3f}});
    DashStyle dashes[2];
    dashes[1].seg[0] = 2;
    dashes[1].seg[1] = 4;
    dashes[1].seg[2] = 6;

    // The style 0x9123 holds end 1 in its lowest four bits (3), end 2 in the next four (2) and the
    // dash record in the four after that (1). Its top bit is set, so the stored width 3 is scaled
    // to 0.48.
    QLMemoryStream in = StreamOf(ForeignHeader(3, 2, 1, 0x9123, 1));
    ForeignShape shape(20, &in, colors.data(), 2, dashes, 2);
    EXPECT_EQ(reinterpret_cast<intptr_t>(shape.fPrev), 77);
    EXPECT_EQ(shape.fShapeType, 20);
    EXPECT_EQ(reinterpret_cast<intptr_t>(shape.fOwner), 5);
    EXPECT_EQ(shape.fAngle, 1.5f);
    EXPECT_FLOAT_EQ(shape.GetPenWidth(), 0.48f);
    EXPECT_EQ(shape.GetPenEndCap1(), 3);
    EXPECT_EQ(shape.GetPenEndCap2(), 2);
    EXPECT_EQ(shape.GetPenDash().seg[0], 2);
    EXPECT_EQ(shape.GetPenDash().seg[2], 6);
    EXPECT_EQ(shape.GetBorderPosition(), 2);
    // Colour numbers count from 1, so pen colour 1 is entry 0 of the table and fill index 2 is
    // entry 1. fFillIndex keeps the number as stored.
    EXPECT_EQ(shape.fPenModel.fRed, 0.5f);
    EXPECT_EQ(shape.fPenModel.fBlue, 1.0f);
    EXPECT_EQ(shape.fPenModel.fFillIndex, 1);
    EXPECT_EQ(shape.fDatum, CoordPoint(2, 1));
    EXPECT_EQ(shape.fFlags, 9);
    EXPECT_TRUE(shape.HasObjectInfo());
    EXPECT_EQ(shape.fFillModel.fFillType, 1);
    EXPECT_EQ(shape.fFillModel.fGreen, 0.2f);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
}

TEST(ShapeRecordTest, OtherPlatformPenCases)
{
    // A single colour, so that number 1 is the only one the table can answer.
    const std::vector<uint8_t> colors = ColorTable({{0.5f, 0.5f, 0.5f}});
    DashStyle dashes[2];
    // Record 1 differs from the default record 0, so the first segment shows which one was taken.
    dashes[1].seg[0] = 3;
    struct Case {
        int type;
        int16_t width;
        uint8_t border, kind;
        uint16_t style;
        int16_t color;
        float expectWidth;
        int expectBorder, expectEnd1, expectFillType;
        float expectRed;
        uint8_t expectDash0;
    };
    // For a grey the colour number is the percentage of black: 40 gives 1 - 0.4 = 0.6. The numbers
    // that lead to black without a table entry must not read outside the table.
    const Case cases[] = {
        {20, 3, 3, 1, 0x0021, 1, 3.0f, 3, 1, 1, 0.5f, 0}, // bit 15 clear: the stored width
        {20, 0, 9, 1, 0x0000, 0, 0.24f, 1, 0, 1, 0.0f,
            0}, // at least 0.24; other borders 1; colour 0 black
        {69, 1, 1, 2, 0x0001, 40, 1.0f, 1, 0, 1, 0.6f, 0}, // grey percentage; type 69 drops end 1
        {20, 1, 1, 3, 0x0000, 4, 1.0f, 1, 0, 2, 0.0f, 0}, // a pattern
        {20, 1, 1, 7, 0x0000, 4, 1.0f, 1, 0, 0, 0.0f, 0}, // no colour kind: no fill
        {20, 1, 1, 1, 0x0000, 5, 1.0f, 1, 0, 1, 0.0f, 0}, // colour number beyond the table: black
        {20, 1, 1, 1, 0x0000, -3, 1.0f, 1, 0, 1, 0.0f, 0}, // negative colour number: black
        {20, 1, 1, 1, 0x0100, 1, 1.0f, 1, 0, 1, 0.5f, 3}, // dash record 1
        {20, 1, 1, 1, 0x0F00, 1, 1.0f, 1, 0, 1, 0.5f, 0}, // dash number beyond the table: solid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " colour " << c.color);
        QLMemoryStream in = StreamOf(ForeignHeader(c.width, c.border, c.kind, c.style, c.color));
        ForeignShape shape(c.type, &in, colors.data(), 1, dashes, 2);
        EXPECT_FLOAT_EQ(shape.GetPenWidth(), c.expectWidth);
        EXPECT_EQ(shape.GetBorderPosition(), c.expectBorder);
        EXPECT_EQ(shape.GetPenEndCap1(), c.expectEnd1);
        EXPECT_EQ(shape.fPenModel.fFillType, c.expectFillType);
        EXPECT_FLOAT_EQ(shape.fPenModel.fRed, c.expectRed);
        EXPECT_EQ(shape.GetPenDash().seg[0], c.expectDash0);
    }
}

TEST(ShapeRecordTest, OtherPlatformFill)
{
    const std::vector<uint8_t> colors = ColorTable({{0.5f, 0.25f, 1}});
    {
        // Type 94 takes the white fill and reads no fill fields.
        std::vector<uint8_t> bytes = ForeignHeader(1, 1, 1, 0, 0);
        QLMemoryStream in = StreamOf(bytes);
        ForeignShape shape(94, &in, colors.data(), 1, nullptr, 0);
        // The last 4 bytes, the fill's kind and index, are left unread.
        EXPECT_EQ(in.GetMarker(), int32_t(bytes.size() - 4));
        EXPECT_TRUE(shape.fFillModel.IsWhite());
    }
    {
        // Not a colour: black with the stored kind and index.
        QLMemoryStream in = StreamOf(ForeignHeader(1, 1, 1, 0, 0, 2, 7));
        ForeignShape shape(20, &in, colors.data(), 1, nullptr, 0);
        EXPECT_EQ(shape.fFillModel.fFillType, 2);
        EXPECT_EQ(shape.fFillModel.fFillIndex, 7);
        EXPECT_EQ(shape.fFillModel.fRed, 0.0f);
    }
    {
        // Index 0 takes entry 0; an index beyond the table gives black.
        QLMemoryStream in = StreamOf(ForeignHeader(1, 1, 1, 0, 0, 1, 0));
        // Index 0 differs between the two uses: for the fill it gives the first entry, for the pen
        // it means black.
        ForeignShape first(20, &in, colors.data(), 1, nullptr, 0);
        EXPECT_EQ(first.fFillModel.fRed, 0.5f);
        QLMemoryStream in2 = StreamOf(ForeignHeader(1, 1, 1, 0, 0, 1, 9));
        ForeignShape beyond(20, &in2, colors.data(), 1, nullptr, 0);
        EXPECT_EQ(beyond.fFillModel.fFillType, 1);
        EXPECT_EQ(beyond.fFillModel.fRed, 0.0f);
        EXPECT_EQ(beyond.fFillModel.fBlue, 0.0f);
    }
}

TEST(ShapeRecordTest, TruncatedHeaderFailsWithReadError)
{
    std::vector<uint8_t> bytes = ExpectedHeader(7, 0, 0, 1, 0, 0, 0).Data();
    // Cuts the data inside the pen, which runs from 80 to 141, so the constructor has read some
    // fields before it fails.
    bytes.resize(100);
    QLMemoryStream in = StreamOf(bytes);
    in.SetMarker(12, kFromStart);
    try {
        ReadShape read(&in, 7);
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), kErrReadError);
    }
}

TEST(FillShapeRecordTest, HeaderAdditions)
{
    PointsFillShape shape;
    Prepare(shape);
    // A value that must not reach the record; the expected bytes have zeros instead of 99.
    shape.fFillModel.fFillReserved = 99;
    QLMemoryStream out;
    shape.WriteToStream(&out);
    const std::vector<uint8_t> bytes = StreamBytes(out);
    Bytes additions;
    additions.Fill(1, 1, 1, 1, 1, 1).U8(1).U8(0).I16(0).I32(0);
    // The header's 166 bytes, 36 for the fill, then the 12 of class data and the 8 of the link
    // count, as for a plain shape.
    ASSERT_EQ(bytes.size(), 166u + 36 + 12 + 8);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 166, bytes.begin() + 202), additions.Data());
    EXPECT_EQ(shape.fHeaderMark, 1);

    QLMemoryStream in = StreamOf(bytes);
    in.SetMarker(12, kFromStart);
    ReadFillShape read(&in, 7);
    // The constructor stops right behind the fill, at 166 + 36, and leaves the class data for
    // later.
    EXPECT_EQ(in.GetMarker(), 202);
    EXPECT_TRUE(read.GetFillModel().IsWhite());
    EXPECT_EQ(read.fFillModel.fFillReserved, 0);
}

} // namespace
