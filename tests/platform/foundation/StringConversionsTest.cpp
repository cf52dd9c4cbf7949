/*
 * Checks conversions between QString, length-prefixed Pascal strings and std::string in several
 * encodings. A failed conversion shows differently by result type: a QString is null, a
 * std::string is empty, and a Pascal buffer gets length 0.
 */
#include "platform/foundation/StringConversions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Pascal(const unsigned char* p)
{
    // The length comes from the first byte, so no terminator is needed and old bytes behind the
    // text are ignored.
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

TEST(StringConversionsTest, PlatformStringToPascal)
{
    unsigned char buffer[256];
    // The filler ensures that the length and text read back were written by the call and were not
    // there before.
    std::memset(buffer, 0xAA, sizeof buffer);
    CFStringToPascalString(buffer, QStringLiteral("Caf\u00E9"), kSystemEncoding);
    EXPECT_EQ(Pascal(buffer), "Caf\x8E");
    CFStringToPascalString(buffer, QStringLiteral("Caf\u00E9"), kStringEncodingUTF8);
    EXPECT_EQ(Pascal(buffer), "Caf\xC3\xA9");

    // 254 characters fit, 255 do not; an unencodable text gives the empty string.
    CFStringToPascalString(buffer, QString(254, QLatin1Char('a')), kStringEncodingASCII);
    EXPECT_EQ(buffer[0], 254);
    CFStringToPascalString(buffer, QString(255, QLatin1Char('a')), kStringEncodingASCII);
    EXPECT_EQ(buffer[0], 0);
    CFStringToPascalString(buffer, QStringLiteral("\u0436"), kStringEncodingMacRoman);
    EXPECT_EQ(buffer[0], 0);
    CFStringToPascalString(buffer, QStringLiteral("\u00E9"), kStringEncodingASCII);
    EXPECT_EQ(buffer[0], 0);
    CFStringToPascalString(buffer, QStringLiteral("\u00E9"), kStringEncodingISOLatin1);
    EXPECT_EQ(Pascal(buffer), "\xE9");
}

TEST(StringConversionsTest, PascalToPlatformString)
{
    // The literal is split because C, a and f are hex digits: joined, they would become part of
    // the \x04 escape.
    const unsigned char roman[] = "\x04"
                                  "Caf\x8E";
    EXPECT_EQ(CreateCFStringFromPascalString(roman, kSystemEncoding), QStringLiteral("Caf\u00E9"));
    // C3 starts a two-byte sequence, but 28 is no continuation byte. The null result tells this
    // failure from the valid empty string below.
    const unsigned char badUtf8[] = "\x02\xC3\x28";
    EXPECT_TRUE(CreateCFStringFromPascalString(badUtf8, kStringEncodingUTF8).isNull());
    const unsigned char empty[] = "\x00";
    const QString e = CreateCFStringFromPascalString(empty, kStringEncodingUTF8);
    EXPECT_FALSE(e.isNull());
    EXPECT_TRUE(e.isEmpty());
}

TEST(StringConversionsTest, StandardStringsAndPlatformStrings)
{
    EXPECT_EQ(CFStringFromSTL("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"));
    // The explicit length keeps the NUL inside the std::string; the conversion then stops at it.
    EXPECT_EQ(CFStringFromSTL(std::string("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_TRUE(CFStringFromSTL("\xFF").isNull());
    EXPECT_FALSE(CFStringFromSTL("").isNull());

    EXPECT_EQ(STLStringFromCF(QStringLiteral("Caf\u00E9"), kStringEncodingUTF8), "Caf\xC3\xA9");
    EXPECT_EQ(STLStringFromCF(QStringLiteral("Caf\u00E9"), kSystemEncoding), "Caf\x8E");
    EXPECT_EQ(STLStringFromCF(QString(), kStringEncodingUTF8), "");
    EXPECT_EQ(STLStringFromCF(QStringLiteral("\u0436"), kSystemEncoding), "");
    // A lone surrogate has no UTF-8 form.
    EXPECT_EQ(STLStringFromCF(QString(QChar(0xD800)), kStringEncodingUTF8), "");
    EXPECT_EQ(STLStringFromCF(
                  QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), kStringEncodingUTF8),
        "ab");
}

TEST(StringConversionsTest, SystemEncodingBytesToUtf8)
{
    // Three bytes grow to eight: 80 becomes two bytes, A5 and DB three each.
    EXPECT_EQ(SystemEncodingToUTF8String("\x80\xA5\xDB", 3), "\xC3\x84\xE2\x80\xA2\xE2\x82\xAC");
    // The length argument decides, not the terminator.
    EXPECT_EQ(SystemEncodingToUTF8String("abc", 2), "ab");
    EXPECT_EQ(SystemEncodingToUTF8String(nullptr, 4), "");
}

} // namespace
