#include "platform/text/AttributedString.h"

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
    : fText(text)
{
    if (!text.isEmpty())
        fRuns.push_back({{0, text.size()}, attributes});
}

TextAttributes AttributedString::AttributesAt(qsizetype, TextRange*) const
{
    return {};
}
TextAttributes AttributedString::AttributesAt(qsizetype, TextRange*, TextRange) const
{
    return {};
}
TextRange AttributedString::EffectiveRange(TextAttributeKind, qsizetype) const
{
    return {};
}
TextRange AttributedString::EffectiveRange(TextAttributeKind, qsizetype, TextRange) const
{
    return {};
}
std::vector<AttributedString::Run> AttributedString::Runs(TextRange) const
{
    return {};
}
std::vector<AttributedString::Run> AttributedString::RunsOf(TextAttributeKind, TextRange) const
{
    return {};
}
AttributedString AttributedString::Substring(TextRange) const
{
    return {};
}
void AttributedString::ReplaceCharacters(TextRange, const QString&) { }
void AttributedString::Replace(TextRange, const AttributedString&) { }
void AttributedString::Insert(qsizetype, const AttributedString&) { }
void AttributedString::Append(const AttributedString&) { }
void AttributedString::Append(const QString&, const TextAttributes&) { }
void AttributedString::DeleteCharacters(TextRange) { }
void AttributedString::SetAttributes(TextRange, const TextAttributes&) { }
void AttributedString::SetFont(TextRange, const std::optional<Font>&) { }
void AttributedString::SetForegroundColor(TextRange, const std::optional<TextColor>&) { }
void AttributedString::SetUnderlineStyle(TextRange, int) { }
void AttributedString::SetParagraphStyle(TextRange, const std::optional<ParagraphStyle>&) { }
void AttributedString::EditAttributes(TextRange, const std::function<void(TextAttributes&)>&) { }
void AttributedString::FixParagraphStyles(TextRange) { }
TextRange AttributedString::ParagraphRange(TextRange) const
{
    return {};
}

bool IsParagraphSeparator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0x85;
}

bool IsLineBreak(char16_t c)
{
    return IsParagraphSeparator(c) || c == 0x2028;
}
