/*
 * Pins the byte layout and the failure codes of LStream, mostly through QLMemoryStream. Writing
 * tests compare a hex dump of the stream with expected bytes; reading tests start from a HexStream
 * that already holds its bytes, with the marker at the start. One marker serves both reading and
 * writing, so a test that reads back what it wrote must first move the marker to 0. Raw calls such
 * as GetBytes return a code and update the count passed in, while the operators throw the same
 * code as an int, which ThrownCode captures.
 */
#include "engine/stream/LStream.h"

#include "StreamTestSupport.h"
#include "engine/stream/DataBlock.h"

#include <cmath>
#include <cstring>

namespace {

TEST(LStreamTest, ScalarsAreWrittenMostSignificantByteFirst)
{
    // The bytes must be spelled as Hex prints them, in upper case with single spaces, because the
    // comparison is textual.
    struct Case {
        std::function<void(LStream&)> write;
        const char* bytes;
    };
    const Case cases[] = {
        {[](LStream& s) { s << int32_t(1); }, "00 00 00 01"},
        {[](LStream& s) { s << int32_t(-2); }, "FF FF FF FE"},
        {[](LStream& s) { s << uint32_t(0x12345678); }, "12 34 56 78"},
        {[](LStream& s) { s << int16_t(-2); }, "FF FE"},
        {[](LStream& s) { s << uint16_t(0xABCD); }, "AB CD"},
        {[](LStream& s) { s << int64_t(-1); }, "FF FF FF FF FF FF FF FF"},
        {[](LStream& s) { s << (long long)0x0102030405060708; }, "01 02 03 04 05 06 07 08"},
        {[](LStream& s) { s << (unsigned long long)0x8000000000000001; },
            "80 00 00 00 00 00 00 01"},
        {[](LStream& s) { s << 1.0f; }, "3F 80 00 00"},
        {[](LStream& s) { s << 1.0; }, "3F F0 00 00 00 00 00 00"},
        {[](LStream& s) { s << -0.5; }, "BF E0 00 00 00 00 00 00"},
        {[](LStream& s) { s << true << false; }, "01 00"},
        {[](LStream& s) { s << 'A' << (signed char)-1 << (unsigned char)0x80; }, "41 FF 80"},
        {[](LStream& s) { s.WriteInt32Pair(1, -1); }, "00 00 00 01 FF FF FF FF"},
        {[](LStream& s) {
             const float three[3] = {1, 2, -2};
             s.WriteThreeFloats(three);
         },
            "3F 80 00 00 40 00 00 00 C0 00 00 00"},
        {[](LStream& s) { s << std::string("abc"); }, "00 00 00 03 61 62 63"},
        {[](LStream& s) { s << std::string(); }, "00 00 00 00"},
        {[](LStream& s) { s << CoordPoint(1, 2); }, "3F 80 00 00 40 00 00 00"},
        {[](LStream& s) { s << CoordRect(1, 2, 3, 4); },
            "3F 80 00 00 40 00 00 00 40 40 00 00 40 80 00 00"},
        {[](LStream& s) {
             s << DCoordPoint {1, 2, 0};
         },
            "3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        QLMemoryStream stream;
        c.write(stream);
        EXPECT_EQ(Hex(stream), c.bytes);
        // A write leaves the marker just behind its last byte, so on a fresh stream marker and
        // length agree.
        EXPECT_EQ(stream.GetMarker(), stream.GetLength());
    }
}

TEST(LStreamTest, ScalarsReadBack)
{
    QLMemoryStream stream;
    // 65000 and 4000000000 do not fit the signed types of their width, so a sign mix-up would show
    // on reading.
    stream << int16_t(-300) << uint16_t(65000) << int32_t(-7) << uint32_t(4000000000u)
           << int64_t(-5) << uint64_t(1) << 2.5f << -1e300 << true << 'z';
    stream.WriteInt32Pair(9, -9);
    stream.SetMarker(0, kFromStart);

    int16_t s;
    uint16_t us;
    int32_t i;
    uint32_t ui;
    int64_t ll;
    uint64_t ull;
    float f;
    double d;
    bool b;
    char c;
    int32_t first, second;
    // The stream holds no type tags, so the reads must repeat the types and order of the writes
    // exactly.
    stream >> s >> us >> i >> ui >> ll >> ull >> f >> d >> b >> c;
    stream.ReadInt32Pair(first, second);
    EXPECT_EQ(s, -300);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(ui, 4000000000u);
    EXPECT_EQ(ll, -5);
    EXPECT_EQ(ull, 1u);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, -1e300);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, -9);
    EXPECT_EQ(stream.GetMarker(), stream.GetLength());
}

TEST(LStreamTest, MarkerIsClampedIntoTheStream)
{
    HexStream stream("00 01 02 03");
    // Offsets from the end count backwards: with length 4, offset 1 gives 3, and offset -1 gives
    // 5, which is clamped to 4. The two INT32 limits would overflow a 32-bit sum, yet must still
    // clamp to the end.
    struct Case {
        int32_t start;
        int32_t offset;
        // Kept as an int so that the table can hold 7, which is cast to EStreamFrom at the call.
        int from;
        int32_t expected;
    };
    const Case cases[] = {
        {2, -5, kFromStart, 0},
        {2, 3, kFromStart, 3},
        {2, 10, kFromEnd, 0},
        {2, 1, kFromEnd, 3},
        {2, -1, kFromEnd, 4},
        {4, 3, kFromMarker, 4},
        {2, -1, kFromMarker, 1},
        {2, -3, kFromMarker, 0},
        {2, 1, 7, 2}, // an unknown origin leaves the marker
        {2, INT32_MAX, kFromMarker, 4},
        {2, INT32_MIN, kFromEnd, 4},
    };
    for (const Case& c : cases) {
        stream.SetMarker(c.start, kFromStart);
        stream.SetMarker(c.offset, EStreamFrom(c.from));
        EXPECT_EQ(stream.GetMarker(), c.expected) << c.offset << " from " << c.from;
    }
}

TEST(LStreamTest, BaseStreamStoresNothing)
{
    LStream stream;
    char buffer[4] = {};
    int32_t count = 4;
    EXPECT_EQ(stream.PutBytes(buffer, count), -20);
    EXPECT_EQ(count, 0);
    // The failed PutBytes set the count to 0, so it has to be filled in again before the next
    // call.
    count = 4;
    EXPECT_EQ(stream.GetBytes(buffer, count), -19);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stream.ReadData(buffer, 4), 0);
    EXPECT_EQ(ThrownCode([&] { stream << int32_t(1); }), -20);
    int32_t value;
    EXPECT_EQ(ThrownCode([&] { stream >> value; }), -19);

    // Length and marker are tracked even without storage: shortening from 10 to 2 pulls the marker
    // from 6 back to 2.
    stream.SetLength(10);
    stream.SetMarker(6, kFromStart);
    stream.SetLength(2);
    EXPECT_EQ(stream.GetMarker(), 2);
}

TEST(LStreamTest, ShortReadsDeliverWhatRemainsThenThrow19)
{
    // Ten bytes hold two whole floats and half of a third. Top and left arrive, bottom keeps its
    // 9, and the two leftover bytes are still consumed, so the marker ends at 10.
    HexStream stream("3F 80 00 00 40 00 00 00 40 40");
    CoordRect rect(9, 9, 9, 9);
    EXPECT_EQ(ThrownCode([&] { stream >> rect; }), -19);
    EXPECT_EQ(rect.top, 1.0f);
    EXPECT_EQ(rect.left, 2.0f);
    EXPECT_EQ(rect.bottom, 9.0f);
    EXPECT_EQ(stream.GetMarker(), 10);

    stream.SetMarker(0, kFromStart);
    char buffer[16];
    // ReadData reports a short read only by its return value, the number of bytes delivered; it
    // does not throw.
    EXPECT_EQ(stream.ReadData(buffer, 16), 10);
    EXPECT_EQ(stream.GetMarker(), 10);
}

TEST(LStreamTest, StringsEndAtTheFirstZeroByte)
{
    // The first string declares five bytes, "ab", a zero and "cd". The text ends at the zero, but
    // all five bytes are consumed, which puts the marker at 4 + 5 = 9, ready for the next length.
    HexStream stream("00 00 00 05 61 62 00 63 64  00 00 00 00  00 00 00 02 78 79");
    std::string text = "old";
    stream >> text;
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(stream.GetMarker(), 9);
    stream >> text; // length 0 keeps the text
    EXPECT_EQ(text, "ab");
    stream >> text;
    EXPECT_EQ(text, "xy");
}

TEST(LStreamTest, DamagedStringLengthsThrowLException19)
{
    // The lengths are -1, the lowest int32, 5 with only two bytes left, and the highest int32 with
    // none left. The target string must survive each failure unchanged.
    for (const char* hex : {"FF FF FF FF 61", "80 00 00 00", "00 00 00 05 61 62", "7F FF FF FF"}) {
        HexStream stream(hex);
        std::string text = "kept";
        EXPECT_EQ(ThrownCode([&] { stream >> text; }), -19) << hex;
        EXPECT_EQ(text, "kept");
    }
}

TEST(LStreamTest, DataBlocks)
{
    HexStream stream("FF FF FF FF  00 00 00 03 0A 0B 0C  00 00 00 00");
    // A non-null start value proves that ReadPtr itself stores null for the length -1. The pointer
    // must not be dereferenced.
    char* block = reinterpret_cast<char*>(1);
    EXPECT_EQ(stream.ReadPtr(block), 4);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(stream.GetMarker(), 4);
    // The result counts the length word as well: 4 + 3 = 7.
    EXPECT_EQ(stream.ReadPtr(block), 7);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GetDataBlockSize(block), 3u);
    EXPECT_EQ(std::memcmp(block, "\x0A\x0B\x0C", 3), 0);
    char* empty = nullptr;
    EXPECT_EQ(stream.ReadPtr(empty), 4);
    // Size 0 yields a real, empty block, unlike the null that stands for -1, so it has to be
    // disposed of too.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetDataBlockSize(empty), 0u);

    QLMemoryStream out;
    EXPECT_EQ(out.WritePtr(nullptr), 4);
    EXPECT_EQ(out.WritePtr(block), 7);
    EXPECT_EQ(Hex(out), "FF FF FF FF 00 00 00 03 0A 0B 0C");
    DisposeDataBlock(block);
    DisposeDataBlock(empty);
}

TEST(LStreamTest, DamagedDataBlockSizesThrow19BeforeAllocating)
{
    // -1 is the only negative size with a meaning; -2 is already an error. The third entry
    // promises four bytes and holds three.
    for (const char* hex : {"FF FF FF FE", "80 00 00 00", "00 00 00 04 01 02 03", "7F FF FF FF"}) {
        HexStream stream(hex);
        char* block = nullptr;
        EXPECT_EQ(ThrownCode([&] { stream.ReadPtr(block); }), -19) << hex;
        EXPECT_EQ(block, nullptr);
    }
}

TEST(LStreamTest, PascalStrings)
{
    HexStream stream("03 61 62 63 00 05 61");
    // Room for the length byte and the 255 characters it can announce at most.
    unsigned char buffer[256];
    // The length byte is part of the result, so "abc" gives 4 and an empty string gives 1.
    EXPECT_EQ(stream.ReadPascalString(buffer), 4);
    EXPECT_EQ(std::memcmp(buffer,
                  "\x03"
                  "abc",
                  4),
        0);
    EXPECT_EQ(stream.ReadPascalString(buffer), 1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(ThrownCode([&] { stream.ReadPascalString(buffer); }), -19);
}

} // namespace
