/*
 * Turns a range of attributed text into bytes by handing it to RtfWriter, building an HTML page,
 * or encoding its characters as UTF-8. The HTML path cuts the range out first, then walks it
 * paragraph by paragraph and run by run, escaping characters and writing each run's attributes as
 * inline CSS. Nothing is kept between calls.
 */
#include "platform/text/TextExport.h"

#include "platform/text/RtfWriter.h"

#include <cmath>

namespace {

QString CssColor(const TextColor& c)
{
    // CSS wants colour components from 0 to 255, so 0.5 becomes 127.5 and rounds to 128. Alpha
    // stays a fraction and is written as it is.
    auto component = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(component(c.red))
        .arg(component(c.green))
        .arg(component(c.blue))
        .arg(c.alpha);
}

const char* CssAlignment(TextAlignment a)
{
    switch (a) {
    case TextAlignment::Right:
        return "right";
    case TextAlignment::Center:
        return "center";
    case TextAlignment::Justified:
        return "justify";
    // Natural has no direction of its own here and is written as left.
    case TextAlignment::Left:
    case TextAlignment::Natural:
        break;
    }
    return "left";
}

} // namespace

QByteArray TextExport::Data(const AttributedString& text, TextRange range, TextDocumentType type)
{
    switch (type) {
    case TextDocumentType::Rtf:
        return RtfWriter::Write(text, range);
    case TextDocumentType::Html:
        return Html(text, range);
    case TextDocumentType::PlainText:
        return PlainText(text, range);
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is then
    // empty.
    return {};
}

QByteArray TextExport::PlainText(const AttributedString& text, TextRange range)
{
    return text.Substring(range).String().toUtf8();
}

QByteArray TextExport::Html(const AttributedString& source, TextRange range)
{
    // Working on the cut-out copy makes every index below start at 0, whatever the range's
    // location was.
    const AttributedString text = source.Substring(range);
    const QString& chars = text.String();
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                 "</head>\n<body>\n");
    qsizetype at = 0;
    while (at < text.Length()) {
        const qsizetype end = text.ParagraphEnd(at);
        // The first character's style speaks for the whole paragraph.
        const ParagraphStyle style = text.AttributesAt(at).EffectiveParagraphStyle();
        out += QStringLiteral("<p style=\"margin: 0; text-align: %1")
                   .arg(QLatin1String(CssAlignment(style.alignment)));
        if (style.lineHeightMultiple > 0)
            out += QStringLiteral("; line-height: %1").arg(style.lineHeightMultiple);
        out += QStringLiteral("\">");
        bool empty = true;
        for (const AttributedString::Run& run : text.Runs({at, end - at})) {
            QString piece;
            for (qsizetype i = run.range.location; i < run.range.End(); ++i) {
                const QChar c = chars[i];
                // The p element already ends the paragraph, so its separator is dropped. This test
                // comes before the one for line breaks, so a newline becomes a br only if
                // IsParagraphSeparator does not claim it.
                if (IsParagraphSeparator(c.unicode()))
                    continue;
                if (c == u'\n' || c.unicode() == 0x2028)
                    piece += QStringLiteral("<br>");
                else if (c == u'<')
                    piece += QStringLiteral("&lt;");
                else if (c == u'>')
                    piece += QStringLiteral("&gt;");
                else if (c == u'&')
                    piece += QStringLiteral("&amp;");
                else if (c == u'"')
                    piece += QStringLiteral("&quot;");
                else
                    piece += c;
            }
            // A run holding nothing but separators would give an empty span; skipping it also
            // leaves the paragraph marked empty.
            if (piece.isEmpty())
                continue;
            empty = false;
            const TextAttributes& a = run.attributes;
            const Font f = a.EffectiveFont();
            QString css
                = QStringLiteral("font-family: '%1'; font-size: %2pt")
                      .arg(f.Family().toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")))
                      .arg(f.PointSize());
            if (f.IsBold())
                css += QStringLiteral("; font-weight: bold");
            if (f.IsItalic())
                css += QStringLiteral("; font-style: italic");
            // Any non-zero style becomes a plain underline.
            if (a.underlineStyle != 0)
                css += QStringLiteral("; text-decoration: underline");
            if (a.foregroundColor)
                css += QStringLiteral("; color: ") + CssColor(*a.foregroundColor);
            out += QStringLiteral("<span style=\"") + css + QStringLiteral("\">") + piece
                + QStringLiteral("</span>");
        }
        // Browsers collapse a paragraph without content to no height; the br keeps the blank line
        // visible.
        if (empty)
            out += QStringLiteral("<br>");
        out += QStringLiteral("</p>\n");
        at = end;
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}
