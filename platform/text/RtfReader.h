#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>

// Reads RTF into an attributed string: characters, fonts (family, size, bold, italic),
// underline, colours, paragraph alignment and line spacing. Everything else is skipped.
//
// The reader is inert and treats its input as untrusted: a field gives its result text and
// nothing else; objects, pictures, includes and other destinations are skipped; groups nest
// at most kMaxDepth deep (deeper groups are skipped whole); a control word is at most
// kMaxWordLength letters; parameters are clamped to 32 bits; \bin skips at most the bytes
// that are left; font and colour indexes not in the tables give the defaults; a \u of a
// code point that is not a character gives U+FFFD. Data not starting with "{\rtf" gives an
// empty text; data that ends early keeps what was read.
class RtfReader {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxWordLength = 32;

    struct Result {
        AttributedString text;
        // False when the data was not RTF.
        bool isRtf = false;
        // True when the data ended before its groups closed.
        bool truncated = false;
    };

    static Result Read(const QByteArray& data);
    // The text alone (empty for data that is not RTF).
    static AttributedString ReadString(const QByteArray& data) { return Read(data).text; }
};
