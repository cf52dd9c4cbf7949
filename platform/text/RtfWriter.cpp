/*
 * Serialises an attributed string in two passes over its runs. The first collects font families
 * and colours, because both tables stand before the text and the body refers to them by index. The
 * second writes each run in its own brace group, cut at paragraph ends, so character formatting
 * stops at the closing brace and nothing has to be switched off. Paragraph formatting goes outside
 * those groups, in the root group.
 */
#include "platform/text/RtfWriter.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace {

void AppendNumber(QByteArray& out, long long n)
{
    out += QByteArray::number(n);
}

// Characters of a text or a font name as RTF: ASCII as is (with \, { and } escaped),
// line feeds as \par, tabs as \tab, U+2028 as \line, everything else as \uN with a '?'.
void AppendText(QByteArray& out, const QString& text, bool inName)
{
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\n' && !inName) {
            // The line feed ends the control word and is ignored on reading; \tab and \line end
            // with a space for the same purpose.
            out += "\\par\n";
        } else if (c == u'\t' && !inName) {
            out += "\\tab ";
        } else if (c == 0x2028 && !inName) {
            out += "\\line ";
        } else if (c == u';' && inName) {
            // A bare ';' would end the font table entry in the middle of the name.
            out += "\\'3b";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            out += "\\u";
            AppendNumber(out, c > 0x7FFF ? int(c) - 0x10000 : int(c));
            out += '?';
        }
    }
}

int ColorComponent(double v)
{
    // Clamping keeps the result within 0 to 255; 0.5 gives 127.5, which rounds to 128.
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

QByteArray RtfWriter::Write(const AttributedString& text)
{
    return Write(text, {0, text.Length()});
}

QByteArray RtfWriter::Write(const AttributedString& source, TextRange range)
{
    // Runs and characters are both taken from this substring, so run positions index directly into
    // chars below.
    const AttributedString text = source.Substring(range);
    const std::vector<AttributedString::Run>& runs = text.Runs();

    // Tables of the families and colours used, in order of first use.
    QStringList families;
    QHash<QString, int> familyIndex;
    std::vector<TextColor> colors;
    // Colours are compared as the bytes that will be written, so shades that round alike share an
    // entry and alpha plays no part. The index starts at 1 because entry 0 is the empty one.
    auto colorIndex = [&](const TextColor& c) {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            if (ColorComponent(colors[i].red) == ColorComponent(c.red)
                && ColorComponent(colors[i].green) == ColorComponent(c.green)
                && ColorComponent(colors[i].blue) == ColorComponent(c.blue))
                return int(i) + 1;
        }
        colors.push_back(c);
        return int(colors.size());
    };
    for (const AttributedString::Run& run : runs) {
        if (run.attributes.font && !familyIndex.contains(run.attributes.font->Family())) {
            familyIndex.insert(run.attributes.font->Family(), int(families.size()));
            families.push_back(run.attributes.font->Family());
        }
        if (run.attributes.foregroundColor)
            colorIndex(*run.attributes.foregroundColor);
    }

    QByteArray out;
    out.reserve(text.Length() + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
    for (int i = 0; i < families.size(); ++i) {
        out += "{\\f";
        AppendNumber(out, i);
        out += "\\fnil\\fcharset0 ";
        AppendText(out, families[i], true);
        out += ";}";
    }
    // The first ';' is the empty entry 0, which puts the first collected colour at \cf1.
    out += "}\n{\\colortbl;";
    for (const TextColor& c : colors) {
        out += "\\red";
        AppendNumber(out, ColorComponent(c.red));
        out += "\\green";
        AppendNumber(out, ColorComponent(c.green));
        out += "\\blue";
        AppendNumber(out, ColorComponent(c.blue));
        out += ';';
    }
    out += "}\n";

    const QString& chars = text.String();
    // Survives from run to run, since a paragraph may span several. The plain text "ab", line
    // feed, "cd" in one run gives two groups, each with its own \pard before it.
    bool paragraphStart = true;
    for (const AttributedString::Run& run : runs) {
        const TextAttributes& a = run.attributes;
        qsizetype at = run.range.location;
        while (at < run.range.End()) {
            if (paragraphStart) {
                // The paragraph's style, from its first character.
                out += "\\pard";
                // An absent style leaves \pard alone, which reads back as absent; a natural one is
                // spelled out so that the two stay distinct.
                const std::optional<ParagraphStyle> style = text.AttributesAt(at).paragraphStyle;
                if (style) {
                    switch (style->alignment) {
                    case TextAlignment::Left:
                        out += "\\ql";
                        break;
                    case TextAlignment::Right:
                        out += "\\qr";
                        break;
                    case TextAlignment::Center:
                        out += "\\qc";
                        break;
                    case TextAlignment::Justified:
                        out += "\\qj";
                        break;
                    case TextAlignment::Natural:
                        out += "\\pardirnatural";
                        break;
                    }
                    if (style->lineHeightMultiple > 0) {
                        out += "\\sl";
                        // In 240ths of a line: 1.5 is written as \sl360.
                        AppendNumber(out, std::lround(style->lineHeightMultiple * 240));
                        out += "\\slmult1";
                    }
                }
                out += '\n';
                paragraphStart = false;
            }
            // Up to the end of the run or of the paragraph, whichever comes first.
            qsizetype end = at;
            while (end < run.range.End() && !IsParagraphSeparator(chars[end].unicode()))
                ++end;
            if (end < run.range.End()) {
                // Takes the separator into this group, so its \par is read while the paragraph's
                // own style still applies.
                ++end;
                paragraphStart = true;
            }
            out += '{';
            const qsizetype groupStart = out.size();
            if (a.font) {
                out += "\\f";
                // The lookup finds an entry because the first pass went over the same runs.
                AppendNumber(out, familyIndex.value(a.font->Family()));
                const double size = a.font->PointSize();
                out += "\\fs";
                AppendNumber(out, std::lround(size * 2));
                // 12.75 points is 25.5 half points, written as \fs26 and then \fsmilli12750. The
                // order matters, as the later word sets the size on reading.
                if (std::fabs(size * 2 - std::round(size * 2)) > 1e-9) {
                    out += "\\fsmilli";
                    AppendNumber(out, std::lround(size * 1000));
                }
                if (a.font->IsBold())
                    out += "\\b";
                if (a.font->IsItalic())
                    out += "\\i";
            }
            if (a.underlineStyle != 0)
                out += "\\ul";
            if (a.foregroundColor) {
                out += "\\cf";
                AppendNumber(out, colorIndex(*a.foregroundColor));
            }
            // Ends the last control word, so that a space at the start of the text is not taken
            // for its delimiter. Without formatting words the space would itself be text.
            if (out.size() > groupStart)
                out += ' ';
            AppendText(out, chars.mid(at, end - at), false);
            out += '}';
            at = end;
        }
    }
    // Closes the root group, at which point the reader flushes a last paragraph that has no
    // separator.
    out += "}\n";
    return out;
}
