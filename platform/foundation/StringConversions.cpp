/*
 * Converts between QString and byte strings in the four encodings of StringEncoding. EncodeString
 * and DecodeString do the checking and report failure by their result. The Pascal and std::string
 * functions wrap them and turn a failure into an empty or null string, except
 * SystemEncodingToUTF8String, which calls the MacRoman decoder directly.
 */
#include "platform/foundation/StringConversions.h"

#include "platform/foundation/MacRoman.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

bool EncodeString(const QString& text, unsigned int encoding, QByteArray& out)
{
    switch (encoding) {
    case kStringEncodingMacRoman:
        return EncodeMacRoman(text, out);
    case kStringEncodingASCII:
    case kStringEncodingISOLatin1: {
        // The check has to come before toLatin1, which replaces characters it lacks instead of
        // failing. An é (0xE9) is below 0x100 but not below 0x80, so it passes for Latin-1 and
        // fails for ASCII.
        const char16_t limit = encoding == kStringEncodingASCII ? 0x80 : 0x100;
        for (QChar c : text)
            if (c.unicode() >= limit)
                return false;
        out = text.toLatin1();
        return true;
    }
    case kStringEncodingUTF8: {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError())
            return false;
        // Handed over only after the error check, so a lone surrogate, for example, leaves out as
        // it was.
        out = std::move(bytes);
        return true;
    }
    default:
        return false;
    }
}

bool DecodeString(const char* bytes, qsizetype size, unsigned int encoding, QString& out)
{
    if (size > 0 && !bytes)
        return false;
    switch (encoding) {
    case kStringEncodingMacRoman:
        out = DecodeMacRoman(bytes, size);
        return true;
    case kStringEncodingASCII:
        for (qsizetype i = 0; i < size; ++i)
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return false;
        out = QString::fromLatin1(bytes, size);
        return true;
    case kStringEncodingISOLatin1:
        out = QString::fromLatin1(bytes, size);
        return true;
    case kStringEncodingUTF8: {
        // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes.
        // ConvertInitialBom keeps a leading byte order mark in the text as U+FEFF.
        QStringDecoder decoder(QStringConverter::Utf8,
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(QByteArrayView(bytes, size));
        if (decoder.hasError())
            return false;
        out = std::move(text);
        return true;
    }
    default:
        return false;
    }
}

void CFStringToPascalString(unsigned char* result, const QString& string, unsigned int encoding)
{
    // Set first so that the early return leaves a valid empty string; the real length goes in
    // last.
    result[0] = 0;
    QByteArray bytes;
    // The limit counts encoded bytes: in UTF-8, 127 times é makes 254 bytes and fits, 128 times
    // does not.
    if (!EncodeString(string, encoding, bytes) || bytes.size() > 254)
        return;
    std::memcpy(result + 1, bytes.constData(), size_t(bytes.size()));
    result[0] = static_cast<unsigned char>(bytes.size());
}

QString CreateCFStringFromPascalString(const unsigned char* text, unsigned int encoding)
{
    QString string;
    if (text)
        DecodeString(reinterpret_cast<const char*>(text + 1), text[0], encoding, string);
    return string;
}

QString CFStringFromSTL(const std::string& text)
{
    QString string;
    DecodeString(text.c_str(), qsizetype(std::strlen(text.c_str())), kStringEncodingUTF8, string);
    return string;
}

std::string STLStringFromCF(const QString& string, unsigned int encoding)
{
    QByteArray bytes;
    if (string.isNull() || !EncodeString(string, encoding, bytes))
        return std::string();
    return std::string(bytes.constData()); // up to the first zero byte
}

std::string SystemEncodingToUTF8String(const char* bytes, size_t size)
{
    if (!bytes || size == 0)
        return std::string();
    const QByteArray utf8 = DecodeMacRoman(bytes, qsizetype(size)).toUtf8();
    // The explicit size keeps zero bytes inside the text, which STLStringFromCF would stop at.
    return std::string(utf8.constData(), size_t(utf8.size()));
}
