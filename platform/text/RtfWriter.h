#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>

// Writes an attributed string as RTF that RtfReader reads back to the same string: a font
// table and a colour table of the fonts and colours used, then the runs with \f, \fs, \b, \i,
// \ul, \cf, the paragraph alignment and line spacing (\sl with \slmult1), characters outside
// ASCII as \uN with a '?' fallback. Sizes that are not whole half points are kept as
// \fsmilli (thousandths of a point, ignored by other readers) next to the rounded \fs.
// Colours are written as RGB; their alpha reads back as 1.
class RtfWriter {
public:
    static QByteArray Write(const AttributedString& text);
    static QByteArray Write(const AttributedString& text, TextRange range);
};
