#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Text encodings of the byte strings that cross into platform strings.
enum StringEncoding : unsigned int {
    kStringEncodingMacRoman = 0,
    kStringEncodingISOLatin1 = 0x0201,
    kStringEncodingASCII = 0x0600,
    kStringEncodingUTF8 = 0x08000100,
};
// The legacy 8-bit system encoding.
inline constexpr StringEncoding kSystemEncoding = kStringEncodingMacRoman;

// False (out unchanged) when the text has a character that the encoding lacks, or the
// encoding is unknown.
bool EncodeString(const QString& text, unsigned int encoding, QByteArray& out);
// False (out unchanged) when the bytes are not valid text in the encoding.
bool DecodeString(const char* bytes, qsizetype size, unsigned int encoding, QString& out);

// Fills a length-prefixed buffer of 256 bytes with the text in the encoding; at most 254
// characters fit, and a text that does not fit or cannot be encoded leaves it empty.
void CFStringToPascalString(unsigned char* result, const QString& string, unsigned int encoding);
// A null string when the bytes are not valid in the encoding.
QString CreateCFStringFromPascalString(const unsigned char* text, unsigned int encoding);
// The UTF-8 bytes up to the first zero byte; a null string when they are not valid UTF-8.
QString CFStringFromSTL(const std::string& text);
// The text in the encoding, up to its first zero character; empty for a null string or
// when the text cannot be encoded.
std::string STLStringFromCF(const QString& string, unsigned int encoding);
// System-encoding bytes as UTF-8; empty when there are none to read.
std::string SystemEncodingToUTF8String(const char* bytes, size_t size);
