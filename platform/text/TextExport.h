#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>

// The document types an attributed string is exported as.
enum class TextDocumentType : int { Rtf = 0, Html = 1, PlainText = 2 };

// Exports attributed text as bytes of a document type.
class TextExport {
public:
    // The range (clipped to the text) as that type: RTF (RtfWriter), HTML (UTF-8, a whole
    // document with a span per run and a paragraph per paragraph) or plain UTF-8 text.
    static QByteArray Data(const AttributedString& text, TextRange range, TextDocumentType type);
    static QByteArray Data(const AttributedString& text, TextDocumentType type)
    {
        return Data(text, {0, text.Length()}, type);
    }
    static QByteArray Html(const AttributedString& text, TextRange range);
    static QByteArray PlainText(const AttributedString& text, TextRange range);
};
