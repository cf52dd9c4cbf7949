/*
 * Checks strings whose first byte holds the length, so they carry at most 255 characters, or 31 in
 * the short form. The tests feed texts at and beyond these limits and expect them to be cut, never
 * to wrap the length byte. Text and Pascal convert between such buffers and std::string for the
 * comparisons.
 */
#include "engine/stream/PascalStrings.h"
#include "engine/stream/CStr255.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Takes the length from the first byte, so the buffer needs no terminating zero.
std::string Text(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

struct Pascal {
    // The text may have at most 255 characters, because the array has room for no more behind the
    // length byte.
    explicit Pascal(const std::string& text)
    {
        bytes[0] = static_cast<unsigned char>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
    }
    unsigned char bytes[256] = {};
};

TEST(PascalStringsTest, CStr255CutsAt255)
{
    EXPECT_EQ(Text(CStr255("hello")), "hello");
    EXPECT_EQ(CStr255(nullptr).Length(), 0);
    const std::string long300(300, 'x');
    const CStr255 cut(long300.c_str());
    EXPECT_EQ(cut.Length(), 255);
    CStr255 s("ab");
    const unsigned char* p = s;
    // The conversion yields the address of the object itself, so the length byte must stay the
    // first thing in CStr255.
    EXPECT_EQ(static_cast<const void*>(p), static_cast<const void*>(&s));
}

TEST(PascalStringsTest, ShortFormKeeps31)
{
    unsigned char s[32];
    CToPascalString31(s, std::string(40, 'a').c_str());
    EXPECT_EQ(s[0], 31);
    CToPascalString31(s, std::string(31, 'b').c_str());
    EXPECT_EQ(Text(s), std::string(31, 'b'));
    CToPascalString31(s, nullptr);
    EXPECT_EQ(s[0], 0);

    AppendCharToPascalString31(s, 'c');
    EXPECT_EQ(Text(s), "c");
    CToPascalString31(s, std::string(31, 'b').c_str());
    // Appending to a full string leaves it as it is; in the 255 form one more would turn the
    // length byte to 0.
    AppendCharToPascalString31(s, 'c');
    EXPECT_EQ(s[0], 31);

    Pascal full(std::string(255, 'z'));
    AppendCharToPascalString(full.bytes, 'q');
    EXPECT_EQ(full.bytes[0], 255);
    Pascal some("ab");
    AppendCharToPascalString(some.bytes, 'c');
    EXPECT_EQ(Text(some.bytes), "abc");
}

TEST(PascalStringsTest, ConcatenationStopsAt255)
{
    Pascal first(std::string(200, 'a'));
    Pascal second(std::string(200, 'b'));
    unsigned char result[256];
    ConcatPascalStrings(result, first.bytes, second.bytes);
    // 200 + 200 exceeds the limit, so only the first 55 characters of the second string fit.
    EXPECT_EQ(Text(result), std::string(200, 'a') + std::string(55, 'b'));
    ConcatPascalStrings(first.bytes, first.bytes, Pascal("!").bytes); // into itself
    EXPECT_EQ(first.bytes[0], 201);
}

TEST(PascalStringsTest, Insertion)
{
    // Positions count from 1, and the source goes in front of the character there; a position past
    // the end appends. The maximum limits the whole result: "XYZ" at 5 with maximum 6 keeps
    // "hell", leaves room for "XY" and drops the "o".
    struct Case {
        std::string target;
        std::string source;
        int position;
        int maximum;
        std::string expected;
    };
    const std::string full(255, 'f');
    const Case cases[] = {
        {"hello", "XY", 3, 255, "heXYllo"}, {"hello", "XY", 9, 255, "helloXY"},
        {"hello", "XY", 1, 255, "XYhello"}, {"hello", "XY", 6, 255, "helloXY"},
        {full, "XY", 3, 255, "ff" + std::string("XY") + std::string(251, 'f')},
        {"hello", "XYZ", 3, 6, "heXYZl"}, {"hello", "XYZ", 5, 6, "hellXY"},
        {"hello", "XY", 0, 255, "XYhello"}, // positions below 1 insert at the front
        {"abcdef", "XY", 9, 6, "abcdef"}, // nothing fits beyond the maximum
    };
    for (const Case& c : cases) {
        Pascal target(c.target);
        InsertPascalString(target.bytes, Pascal(c.source).bytes, c.position, c.maximum);
        EXPECT_EQ(Text(target.bytes), c.expected) << c.target << " @" << c.position;
    }
    Pascal target("hello");
    CStringToPascalAndApply(target.bytes, "XY", 3, 255);
    EXPECT_EQ(Text(target.bytes), "heXYllo");
}

TEST(PascalStringsTest, InPlaceConversions)
{
    Pascal p("abc");
    EXPECT_STREQ(PascalToCString(p.bytes), "abc");

    char text[16] = "hello";
    const unsigned char* s = CToPascalString(text);
    EXPECT_EQ(Text(s), "hello");

    // 300 characters become 255, not 300 modulo 256.
    std::string buffer(301, '\0');
    // The last of the 301 bytes stays zero and ends the C string.
    std::memset(buffer.data(), 'w', 300);
    const unsigned char* cut = CToPascalString(buffer.data());
    EXPECT_EQ(cut[0], 255);
    EXPECT_EQ(cut[255], 'w');
}

TEST(PascalStringsTest, TemporaryCStringsRotateThroughEightBuffers)
{
    // The Pascal temporary is gone after this statement, but the result lives on in one of the
    // rotating buffers.
    const char* first = PascalToCStringTemp(Pascal("one").bytes);
    EXPECT_STREQ(first, "one");
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(PascalToCStringTemp(Pascal("x").bytes), first);
    EXPECT_STREQ(first, "one");
    // The eighth call after the first gets the same buffer again, so a result must be used or
    // copied before that.
    EXPECT_EQ(PascalToCStringTemp(Pascal("ninth").bytes), first);
    EXPECT_STREQ(first, "ninth");
}

} // namespace
