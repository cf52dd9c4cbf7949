/*
 * Pins the byte layout of the records that the engine's streams exchange. The tests either write a
 * filled-in record to a memory stream and compare its hex dump, or read literal hex through a
 * HexStream and check the resulting fields and the marker. Numbers are stored high byte first, and
 * a stream that was just written has to be rewound with SetMarker before it is read back. Several
 * records do not read back exactly as they were written, and for those the hex input holds values
 * that the writer would not produce.
 */
#include "StreamTestSupport.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/BitmapIndexEntry.h"
#include "engine/stream/DataBlock.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"
#include "engine/stream/PropListElem.h"
#include "engine/stream/RGBColor.h"

#include <cstring>

namespace {

// red 1.0, green 0.5, blue 0.25, opacity 1.0, type 1, index 3, reserved 7
constexpr const char* kFillBytes = "3F 80 00 00 3F 00 00 00 3E 80 00 00 3F 80 00 00 "
                                   "00 00 00 01 00 00 00 03 00 00 00 07";

// Holds the same values as kFillBytes, so the two have to change together. The fractions are exact
// in binary (0.25 is 3E 80 00 00), which lets the bytes be compared without a tolerance.
FillModel SampleFill()
{
    FillModel fill;
    fill.fRed = 1;
    fill.fGreen = 0.5f;
    fill.fBlue = 0.25f;
    fill.fOpacity = 1;
    fill.fFillType = 1;
    fill.fFillIndex = 3;
    fill.fFillReserved = 7;
    return fill;
}

// Seven fields of four bytes each make up the 28 bytes: four floats, then three integers.
TEST(StreamRecordsTest, FillModelIs28Bytes)
{
    QLMemoryStream stream;
    stream << SampleFill();
    EXPECT_EQ(Hex(stream), kFillBytes);

    HexStream in(kFillBytes);
    FillModel fill;
    in >> fill;
    const FillModel expected = SampleFill();
    // Compares the whole object in memory, so an added member or padding that reading leaves unset
    // could fail here even when all the named fields agree.
    EXPECT_EQ(std::memcmp(&fill, &expected, sizeof fill), 0);
}

// The size adds up as 28 for the fill, 8 for the width, 2 for the end caps, 4 for the alignment,
// 16 for the dash and 2 + 2 for the ratios, 62 in all.
TEST(StreamRecordsTest, PenModelIs62Bytes)
{
    PenModel pen;
    pen.fRed = 0;
    pen.fGreen = 0;
    pen.fBlue = 0;
    pen.fOpacity = 1;
    pen.fFillType = 1;
    pen.fFillIndex = 2;
    pen.fFillReserved = 0;
    pen.fWidth = 2.0;
    pen.fEndCap[0] = 3;
    pen.fEndCap[1] = -1;
    pen.fAlignment = 2;
    // Just three of the sixteen dash bytes are set; the remaining thirteen are expected as FF.
    pen.fDash.seg[0] = 2;
    pen.fDash.seg[1] = 4;
    pen.fDash.seg[2] = 6;
    // The ratios are signed 16-bit values: 150 is written as 00 96 and -50 as FF CE.
    pen.fEndCapRatio[0] = 150;
    pen.fEndCapRatio[1] = -50;

    QLMemoryStream stream;
    stream << pen;
    EXPECT_EQ(stream.GetLength(), 62);
    EXPECT_EQ(Hex(stream),
        "00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 01 00 00 00 02 00 00 00 00 "
        "40 00 00 00 00 00 00 00 "
        "03 FF "
        "00 00 00 02 "
        "02 04 06 FF FF FF FF FF FF FF FF FF FF FF FF FF "
        "00 96 FF CE");

    stream.SetMarker(0, kFromStart);
    PenModel back;
    stream >> back;
    EXPECT_EQ(back.fWidth, 2.0);
    EXPECT_EQ(back.fEndCap[1], -1);
    EXPECT_EQ(back.fAlignment, 2);
    EXPECT_EQ(std::memcmp(back.fDash.seg, pen.fDash.seg, 16), 0);
    EXPECT_EQ(back.fEndCapRatio[0], 150);
    EXPECT_EQ(back.fEndCapRatio[1], -50);
}

TEST(StreamRecordsTest, PenWidthPassesThroughSinglePrecisionAndZeroRatiosRead100)
{
    PenModel pen;
    pen.fWidth = 0.1; // double 0.1: written as the float nearest to it
    pen.fEndCapRatio[0] = 0;
    pen.fEndCapRatio[1] = 0;
    QLMemoryStream stream;
    stream << pen;
    // Skips the 28 bytes of the fill, so that the next eight bytes are the width.
    stream.SetMarker(28, kFromStart);
    double written;
    stream >> written;
    // The float nearest to 0.1 is about 0.1000000015 as a double, so this fails if the width is
    // written with its full double precision.
    EXPECT_EQ(written, double(0.1f));

    // These bytes hold the exact double 0.1 (3F B9 99 99 99 99 99 9A), which the writer above does
    // not produce, so the reader has to narrow the width by itself. The last four bytes are two
    // zero ratios, which come back as 100.
    HexStream in("00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 01 00 00 00 02 "
                 "00 00 00 00 3F B9 99 99 99 99 99 9A 00 00 00 00 00 02 "
                 "00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 00 00 00 00");
    PenModel back;
    in >> back;
    EXPECT_EQ(back.fWidth, double(0.1f));
    EXPECT_EQ(back.fEndCapRatio[0], 100);
    EXPECT_EQ(back.fEndCapRatio[1], 100);
    EXPECT_EQ(in.GetMarker(), 62);
}

// 28 bytes of fill, 8 of width, four single bytes and a 4-byte reserved field give 44. The
// distinct digits of 0x01020304 would show a swapped byte order.
TEST(StreamRecordsTest, ParallelAttrIs44BytesAndKeepsItsReservedField)
{
    ParallelAttr attr;
    attr.fFillModel = SampleFill();
    attr.fWidth = 31.75;
    attr.fAlignment = 2;
    attr.fEndCaps = 3;
    attr.fCorner = 1;
    attr.fExtraFlags = 1;
    attr.fReserved = 0x01020304;

    QLMemoryStream stream;
    stream << attr;
    EXPECT_EQ(
        Hex(stream), std::string(kFillBytes) + " 40 3F C0 00 00 00 00 00 02 03 01 01 01 02 03 04");

    stream.SetMarker(0, kFromStart);
    ParallelAttr back;
    stream >> back;
    EXPECT_EQ(back.fWidth, 31.75);
    EXPECT_EQ(back.fAlignment, 2);
    EXPECT_EQ(back.fEndCaps, 3);
    EXPECT_EQ(back.fCorner, 1);
    EXPECT_EQ(back.fExtraFlags, 1);
    EXPECT_EQ(back.fReserved, 0x01020304);
    EXPECT_EQ(back.fFillModel.fFillReserved, 7);
}

// Three doubles, a 4-byte reserved field, two single bytes and a 2-byte reserved field give 32.
// The writer puts zero for the third coordinate, here in place of 99.
TEST(StreamRecordsTest, DDBPointIs32BytesWithAZeroThirdCoordinate)
{
    DDBPoint point;
    point.fPoint = DCoordPoint {1.5, -2, 99};
    point.fType = 0x81;
    point.fFlags = 1;
    QLMemoryStream stream;
    stream << point;
    EXPECT_EQ(Hex(stream),
        "3F F8 00 00 00 00 00 00 C0 00 00 00 00 00 00 00 "
        "00 00 00 00 00 00 00 00 00 00 00 00 81 01 00 00");

    // Reading does not mirror the zero that writing stores: a third coordinate of 1 and both
    // reserved fields are taken from the bytes as they stand.
    HexStream in("3F F8 00 00 00 00 00 00 C0 00 00 00 00 00 00 00 "
                 "3F F0 00 00 00 00 00 00 00 00 00 05 81 02 FF FF");
    DDBPoint back;
    in >> back;
    EXPECT_EQ(back.fPoint.v, 1.5);
    EXPECT_EQ(back.fPoint.h, -2);
    EXPECT_EQ(back.fPoint.z, 1);
    EXPECT_EQ(back.fReserved1, 5);
    // The type has to come back as 129; a signed byte would yield -127.
    EXPECT_EQ(back.fType, 0x81);
    EXPECT_EQ(back.fFlags, 2);
    EXPECT_EQ(back.fReserved2, -1);
}

// The colour takes the first 6 bytes and the index entry the next 12, with the offset 1024 as 00
// 00 04 00 and the value -1 as four FF bytes.
TEST(StreamRecordsTest, SmallRecords)
{
    QLMemoryStream stream;
    stream << RGBColor {0xFFFF, 0x0000, 0x8000};
    BitmapIndexEntry entry;
    entry.fOffset = 1024;
    entry.fValue = -1;
    entry.fUseCount = 3;
    entry.fReserved[1] = 9;
    stream.WriteIndexEntry(entry);
    EXPECT_EQ(Hex(stream), "FF FF 00 00 80 00 00 00 04 00 FF FF FF FF 00 03 00 09");

    stream.SetMarker(0, kFromStart);
    RGBColor color;
    BitmapIndexEntry back;
    stream >> color;
    stream.ReadIndexEntry(back);
    EXPECT_EQ(color.blue, 0x8000);
    EXPECT_EQ(back.fOffset, 1024);
    EXPECT_EQ(back.fValue, -1);
    EXPECT_EQ(back.fUseCount, 3);
    EXPECT_EQ(back.fReserved[1], 9);

    // Holds the doubles 1, 2, 3 and 4. The top takes the first and the right the last, which fixes
    // both ends of the field order.
    HexStream rect("3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 "
                   "40 08 00 00 00 00 00 00 40 10 00 00 00 00 00 00");
    DCoordRect d;
    rect >> d;
    EXPECT_EQ(d.top, 1);
    EXPECT_EQ(d.right, 4);
}

// The addresses take four bytes each in the record and are sign-extended into wider fields, so FF
// FF FF FE becomes -2. The whole record is 50 bytes long.
TEST(StreamRecordsTest, PixMapRecordWidensItsAddresses)
{
    HexStream in("FF FF FF FE 80 10 00 01 00 02 00 20 00 40 00 00 00 04 00 00 00 00 "
                 "00 48 00 00 00 48 00 00 00 10 00 20 00 04 00 08 00 00 00 00 "
                 "00 00 01 00 80 00 00 00");
    PixMap map;
    in.ReadEntryRecord(map);
    EXPECT_EQ(in.GetMarker(), 50);
    EXPECT_EQ(map.baseAddr, -2);
    // The top bit of 80 10 is set, so the field is negative; the bare literal 0x8010 would be
    // 32784 and would not compare equal.
    EXPECT_EQ(map.rowBytes, int16_t(0x8010));
    EXPECT_EQ(map.bounds.top, 1);
    EXPECT_EQ(map.bounds.left, 2);
    EXPECT_EQ(map.bounds.bottom, 32);
    EXPECT_EQ(map.bounds.right, 64);
    EXPECT_EQ(map.pmVersion, 0);
    EXPECT_EQ(map.packType, 4);
    EXPECT_EQ(map.packSize, 0);
    // The resolution is 16.16 fixed point: 00 48 00 00 is 72 in the upper half with a zero
    // fraction.
    EXPECT_EQ(map.hRes, 72 << 16);
    EXPECT_EQ(map.vRes, 72 << 16);
    EXPECT_EQ(map.pixelType, 16);
    EXPECT_EQ(map.pixelSize, 32);
    EXPECT_EQ(map.cmpCount, 4);
    EXPECT_EQ(map.cmpSize, 8);
    EXPECT_EQ(map.planeBytes, 0);
    EXPECT_EQ(map.pmTable, 256);
    // Widening without the sign would give 2147483648 here instead.
    EXPECT_EQ(map.pmReserved, int64_t(INT32_MIN));
}

TEST(StreamRecordsTest, NarrowLinkEntryReadsBackWide)
{
    // key 102, narrow, no data, C = -1, E = 4
    HexStream in("00 00 00 66 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 04");
    PropListElem entry;
    entry.fValue2 = 77; // the narrow form leaves D
    in >> entry;
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(entry.fKey, 102);
    // The flag in the bytes was 0, but the entry in memory is marked wide after reading, so
    // writing it again below uses the 8-byte values.
    EXPECT_EQ(entry.fWide, 1);
    EXPECT_EQ(entry.fValue1, -1);
    EXPECT_EQ(entry.fValue2, 77);
    EXPECT_EQ(entry.fExtra, 4);
    EXPECT_EQ(entry.fData, nullptr);

    QLMemoryStream out;
    // The record grows from 24 to 36 bytes: the value -1 is widened to eight FF bytes, and the
    // preserved 77 appears as 4D in a field that the narrow form lacks.
    out.WriteEntryWithData(entry);
    EXPECT_EQ(Hex(out),
        "00 00 00 66 00 00 00 01 00 00 00 00 00 00 00 00 "
        "FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 4D 00 00 00 04");
}

TEST(StreamRecordsTest, WideLinkEntryWithData)
{
    const char* hex = "00 00 00 07 00 00 00 01 00 00 00 00 00 00 00 02 "
                      "00 00 00 00 00 00 00 0A 00 00 00 00 00 00 00 0B 00 00 00 00 "
                      "00 00 00 02 CA FE";
    HexStream in(hex);
    PropListElem entry;
    in >> entry;
    // The marker shows that the reader also consumed the data after the fixed part: a 4-byte
    // length of 2 and the bytes CA FE.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(entry.fDataSize, 2u);
    EXPECT_EQ(entry.fValue1, 10);
    EXPECT_EQ(entry.fValue2, 11);
    ASSERT_NE(entry.fData, nullptr);
    EXPECT_EQ(GetDataBlockSize(entry.fData), 2u);

    QLMemoryStream out;
    out.WriteEntryWithData(entry);
    EXPECT_EQ(Hex(out), QByteArray(hex).simplified().toStdString());

    // An entry whose form flag was left at 0 is still written, and read back, wide.
    entry.fWide = 0;
    QLMemoryStream again;
    again.WriteEntryWithData(entry);
    again.SetMarker(0, kFromStart);
    PropListElem back;
    again >> back;
    EXPECT_EQ(back.fValue2, 11);
    // Had the flag 0 been stored with wide values, the reader would have taken the narrow path,
    // left fValue2 alone and stopped at the wrong place.
    EXPECT_EQ(again.GetMarker(), again.GetLength());
    // Reading gave each entry a data block of its own, and the test has to release both. The first
    // must last until the second write is done.
    DisposeDataBlock(entry.fData);
    DisposeDataBlock(back.fData);
}

} // namespace
