/*
 * Covers the memory-backed stream: how it grows, how it shortens, and who owns its buffer. A write
 * past the end extends the stream through the virtual SetLength, which lets a subclass refuse the
 * growth. The buffer may be the stream's own, adopted from the caller or merely borrowed, and
 * ownership decides whether the stream may free or reallocate it.
 */
#include "engine/stream/QLMemoryStream.h"

#include "StreamTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace {

TEST(QLMemoryStreamTest, WritesGrowTheStream)
{
    QLMemoryStream stream;
    EXPECT_EQ(stream.GetLength(), 0);
    stream << int32_t(7) << 1.0;
    EXPECT_EQ(stream.GetLength(), 12);
    EXPECT_EQ(stream.GetMarker(), 12);
    EXPECT_EQ(Hex(stream), "00 00 00 07 3F F0 00 00 00 00 00 00");

    // Moving back and reading more than there is: -19, the rest delivered, marker at the end.
    stream.SetMarker(0, kFromStart);
    char buffer[16] = {};
    // The count goes in as the number of bytes wanted and comes back as the number delivered.
    int32_t count = 16;
    EXPECT_EQ(stream.GetBytes(buffer, count), -19);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(stream.GetMarker(), 12);
    EXPECT_EQ(std::memcmp(buffer, "\0\0\0\x07\x3F\xF0", 6), 0);
}

TEST(QLMemoryStreamTest, WritingInsideOverwritesAndExtends)
{
    HexStream stream("01 02 03 04");
    stream.SetMarker(2, kFromStart);
    // Two of the four bytes replace 03 04 and the other two extend the stream, so the length
    // becomes 6.
    stream << uint32_t(0xAABBCCDD);
    EXPECT_EQ(Hex(stream), "01 02 AA BB CC DD");
    EXPECT_EQ(stream.GetMarker(), 6);
}

TEST(QLMemoryStreamTest, SetLengthZeroFillsAndPullsTheMarkerBack)
{
    HexStream stream("01 02 03 04 05 06");
    stream.SetMarker(6, kFromStart);
    stream.SetLength(2);
    EXPECT_EQ(stream.GetMarker(), 2);
    // Growing again must show zeros, not the old 03 04 05 that were cut off.
    stream.SetLength(5);
    EXPECT_EQ(Hex(stream), "01 02 00 00 00");
    EXPECT_EQ(stream.GetMarker(), 2);
    // A negative length throws before anything changes, so the length is still 5 afterwards.
    EXPECT_EQ(ThrownCode([&] { stream.SetLength(-1); }), -50);
    EXPECT_EQ(stream.GetLength(), 5);
}

TEST(QLMemoryStreamTest, SkipDataStopsAtTheEnd)
{
    HexStream stream("01 02 03 04 05");
    int32_t count = 3;
    EXPECT_EQ(stream.SkipData(count), 0);
    EXPECT_EQ(stream.GetMarker(), 3);
    count = 10;
    // Only two bytes are left after the marker at 3, so the count comes back as 2.
    EXPECT_EQ(stream.SkipData(count), -19);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(stream.GetMarker(), 5);
}

TEST(QLMemoryStreamTest, DetachHandsTheBufferOver)
{
    QLMemoryStream stream;
    stream << int32_t(0x01020304);
    // From here the caller owns the buffer and must release it with std::free.
    void* buffer = stream.DetachDataBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer, "\x01\x02\x03\x04", 4), 0);
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetMarker(), 0);
    EXPECT_EQ(stream.GetData(), nullptr);
    std::free(buffer); // the stream frees nothing afterwards

    stream << int16_t(5); // and can be written again
    EXPECT_EQ(Hex(stream), "00 05");
}

TEST(QLMemoryStreamTest, CallersBufferIsNeverFreedOrMovedWhenNotOwned)
{
    char bytes[4] = {1, 2, 3, 4};
    {
        QLMemoryStream stream(bytes, 4, false);
        EXPECT_EQ(stream.GetLength(), 4);
        EXPECT_EQ(stream.GetData(), bytes);
        int32_t value;
        // Reading four bytes puts the marker at the end, so the next write has to grow the stream
        // instead of changing the caller's array.
        stream >> value;
        EXPECT_EQ(value, 0x01020304);
        stream << uint8_t(9); // growing moves to a buffer of the stream's own
        EXPECT_NE(stream.GetData(), bytes);
        EXPECT_EQ(Hex(stream), "01 02 03 04 09");
    }
    EXPECT_EQ(bytes[3], 4);

    // An adopted buffer must come from malloc, because the stream reallocates and frees it.
    void* owned = std::malloc(2);
    std::memcpy(owned, "\x0A\x0B", 2);
    QLMemoryStream adopting(owned, 2, true);
    // Moves to the end so that the write appends; at 0 it would overwrite the adopted bytes.
    adopting.SetMarker(0, kFromEnd);
    adopting << uint32_t(0); // reallocates and later frees the adopted buffer
    EXPECT_EQ(Hex(adopting), "0A 0B 00 00 00 00");

    QLMemoryStream none(nullptr, 10, true);
    EXPECT_EQ(none.GetLength(), 0);
}

TEST(QLMemoryStreamTest, CopiesOwnTheirBuffers)
{
    char bytes[3] = {7, 8, 9};
    QLMemoryStream source(bytes, 3, false);
    source.SetMarker(1, kFromStart);

    QLMemoryStream copy(source);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(Hex(copy), "07 08 09");
    EXPECT_EQ(copy.GetMarker(), 1);

    QLMemoryStream assigned;
    // Gives the target eight bytes of its own, which the assignment must replace with the three of
    // the source, marker included.
    assigned << int32_t(1) << int32_t(2);
    assigned = source;
    EXPECT_EQ(Hex(assigned), "07 08 09");
    EXPECT_EQ(assigned.GetMarker(), 1);
    // Self-assignment must keep the bytes; freeing the old buffer before copying would lose them.
    assigned = assigned;
    EXPECT_EQ(Hex(assigned), "07 08 09");

    QLMemoryStream empty;
    assigned = empty;
    EXPECT_EQ(assigned.GetLength(), 0);
    QLMemoryStream emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetData(), nullptr);
    // Leak detection checks that every buffer above is freed with its stream.
}

// A stream that cannot grow beyond six bytes.
class SmallStream : public QLMemoryStream {
public:
    // Throws an int, the same kind of code that the stream operators throw; PutBytes turns it into
    // its return value.
    void SetLength(int32_t length) override
    {
        if (length > 6)
            throw int(-108);
        QLMemoryStream::SetLength(length);
    }
};

TEST(QLMemoryStreamTest, AFailedGrowthWritesWhatFitsAndReportsTheCode)
{
    SmallStream stream;
    stream << int32_t(0x01020304);
    stream.SetMarker(2, kFromStart);
    const char bytes[6] = {10, 11, 12, 13, 14, 15};
    int32_t count = 6;
    // Six bytes at marker 2 need length 8, which is refused. Only the two bytes up to the existing
    // end at 4 are written; the stream does not grow to the permitted 6.
    EXPECT_EQ(stream.PutBytes(bytes, count), -108);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Hex(stream), "01 02 0A 0B");
    EXPECT_EQ(stream.GetMarker(), 4);
    EXPECT_EQ(ThrownCode([&] { stream << 1.0; }), -108);
}

} // namespace
