#include "platform/text/RtfWriter.h"

QByteArray RtfWriter::Write(const AttributedString& text)
{
    return Write(text, {0, text.Length()});
}
QByteArray RtfWriter::Write(const AttributedString&, TextRange)
{
    return {};
}
