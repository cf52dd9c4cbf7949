/*
 * Pins the Mac Roman table in both directions, once through the whole-string functions and once
 * character by character. The first test sends all 256 byte values through decoding and back,
 * which shows that nothing is lost but not which character a byte means; the second fixes that
 * with sample pairs. The last test covers characters that have no byte, where the functions return
 * false and leave their output as it was.
 */
#include "platform/foundation/MacRoman.h"

#include <gtest/gtest.h>

namespace {

TEST(MacRomanTest, UpperHalfRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = DecodeMacRoman(all.constData(), all.size());
    // The loops below index up to 255, so a wrong size has to stop the test here.
    ASSERT_EQ(decoded.size(), 256);
    for (int b = 0; b < 128; ++b)
        EXPECT_EQ(decoded[b].unicode(), b);

    // Distinct characters, each of which encodes back to its byte.
    QByteArray encoded;
    ASSERT_TRUE(EncodeMacRoman(decoded, encoded));
    EXPECT_EQ(encoded, all);
    for (int i = 128; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j)
            ASSERT_NE(decoded[i], decoded[j]) << i << " " << j;
}

TEST(MacRomanTest, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {0x80, u'Ä'},
        {0x8E, u'é'},
        {0xA5, u'•'},
        {0xA7, u'ß'},
        {0xB5, u'µ'},
        {0xB9, u'π'},
        {0xC9, u'…'},
        {0xCA, u'\u00A0'},
        {0xD2, u'“'},
        {0xDB, u'€'},
        {0xDE, u'ﬁ'},
        {0xF0, u'\uF8FF'},
        {0xFF, u'ˇ'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacRomanToUnicode(c.byte), c.character) << int(c.byte);
        // None of the cases is byte 0, so a lookup that writes nothing cannot pass.
        unsigned char byte = 0;
        EXPECT_TRUE(UnicodeToMacRoman(c.character, byte));
        EXPECT_EQ(byte, c.byte);
    }
}

TEST(MacRomanTest, CharactersOutsideTheTableDoNotEncode)
{
    unsigned char byte = 0x41;
    EXPECT_FALSE(UnicodeToMacRoman(u'¤', byte));
    EXPECT_FALSE(UnicodeToMacRoman(u'ж', byte));
    EXPECT_EQ(byte, 0x41);

    QByteArray out("kept");
    EXPECT_FALSE(EncodeMacRoman(QStringLiteral("caf\u00E9 \u0436"), out));
    EXPECT_EQ(out, QByteArray("kept"));
    ASSERT_TRUE(EncodeMacRoman(QStringLiteral("caf\u00E9"), out));
    EXPECT_EQ(out, QByteArray("caf\x8E"));
}

} // namespace
