#include "platform/text/TextExport.h"

QByteArray TextExport::Data(const AttributedString&, TextRange, TextDocumentType)
{
    return {};
}
QByteArray TextExport::Html(const AttributedString&, TextRange)
{
    return {};
}
QByteArray TextExport::PlainText(const AttributedString&, TextRange)
{
    return {};
}
