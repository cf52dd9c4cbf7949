#include "platform/text/AttributedString.h"

#include <algorithm>

namespace {

bool SameOfKind(const TextAttributes& a, const TextAttributes& b, TextAttributeKind kind)
{
    switch (kind) {
    case TextAttributeKind::Font:
        return a.font == b.font;
    case TextAttributeKind::ForegroundColor:
        return a.foregroundColor == b.foregroundColor;
    case TextAttributeKind::Underline:
        return a.underlineStyle == b.underlineStyle;
    case TextAttributeKind::ParagraphStyle:
        return a.paragraphStyle == b.paragraphStyle;
    }
    return false;
}

TextRange Clip(TextRange range, qsizetype length)
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length);
    const qsizetype end
        = std::clamp<qsizetype>(range.length < 0 ? start : range.End(), start, length);
    return {start, end - start};
}

} // namespace

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
    : fText(text)
{
    if (!text.isEmpty())
        fRuns.push_back({{0, text.size()}, attributes});
}

std::size_t AttributedString::RunIndex(qsizetype index) const
{
    // The last run starting at or before index.
    auto it = std::upper_bound(fRuns.begin(), fRuns.end(), index,
        [](qsizetype i, const Run& r) { return i < r.range.location; });
    return std::size_t(it - fRuns.begin()) - 1;
}

TextAttributes AttributedString::AttributesAt(qsizetype index, TextRange* effective) const
{
    return AttributesAt(index, effective, {0, Length()});
}

TextAttributes AttributedString::AttributesAt(
    qsizetype index, TextRange* effective, TextRange limit) const
{
    if (index < 0 || index >= Length()) {
        if (effective)
            *effective = {Length(), 0};
        return {};
    }
    const Run& run = fRuns[RunIndex(index)];
    if (effective) {
        const TextRange clipped = Clip(limit, Length());
        if (clipped.Contains(index))
            *effective = run.range.Intersection(clipped);
        else
            *effective = run.range;
    }
    return run.attributes;
}

TextRange AttributedString::EffectiveRange(TextAttributeKind kind, qsizetype index) const
{
    return EffectiveRange(kind, index, {0, Length()});
}

TextRange AttributedString::EffectiveRange(
    TextAttributeKind kind, qsizetype index, TextRange limit) const
{
    if (index < 0 || index >= Length())
        return {Length(), 0};
    TextRange clipped = Clip(limit, Length());
    if (!clipped.Contains(index))
        clipped = {0, Length()};
    const std::size_t at = RunIndex(index);
    const TextAttributes& value = fRuns[at].attributes;
    std::size_t first = at;
    while (first > 0 && fRuns[first].range.location > clipped.location
        && SameOfKind(fRuns[first - 1].attributes, value, kind))
        --first;
    std::size_t last = at;
    while (last + 1 < fRuns.size() && fRuns[last].range.End() < clipped.End()
        && SameOfKind(fRuns[last + 1].attributes, value, kind))
        ++last;
    const TextRange whole {
        fRuns[first].range.location, fRuns[last].range.End() - fRuns[first].range.location};
    return whole.Intersection(clipped);
}

std::vector<AttributedString::Run> AttributedString::Runs(TextRange range) const
{
    std::vector<Run> out;
    const TextRange clipped = Clip(range, Length());
    if (clipped.IsEmpty())
        return out;
    for (std::size_t i = RunIndex(clipped.location);
         i < fRuns.size() && fRuns[i].range.location < clipped.End(); ++i)
        out.push_back({fRuns[i].range.Intersection(clipped), fRuns[i].attributes});
    return out;
}

std::vector<AttributedString::Run> AttributedString::RunsOf(
    TextAttributeKind kind, TextRange range) const
{
    std::vector<Run> out;
    for (Run& run : Runs(range)) {
        if (!out.empty() && SameOfKind(out.back().attributes, run.attributes, kind))
            out.back().range.length += run.range.length;
        else
            out.push_back(std::move(run));
    }
    return out;
}

AttributedString AttributedString::Substring(TextRange range) const
{
    AttributedString out;
    const TextRange clipped = Clip(range, Length());
    out.fText = fText.mid(clipped.location, clipped.length);
    out.fRuns = Runs(clipped);
    for (Run& run : out.fRuns)
        run.range.location -= clipped.location;
    return out;
}

void AttributedString::ReplaceCharacters(TextRange range, const QString& text)
{
    const TextRange clipped = Clip(range, Length());
    TextAttributes attributes;
    if (clipped.length > 0)
        attributes = AttributesAt(clipped.location);
    else if (clipped.location > 0)
        attributes = AttributesAt(clipped.location - 1);
    else if (Length() > 0)
        attributes = AttributesAt(0);
    Replace(clipped, AttributedString(text, attributes));
}

void AttributedString::Replace(TextRange range, const AttributedString& other)
{
    const TextRange clipped = Clip(range, Length());
    const qsizetype delta = other.Length() - clipped.length;
    std::vector<Run> runs;
    runs.reserve(fRuns.size() + other.fRuns.size() + 1);
    std::size_t i = 0;
    for (; i < fRuns.size() && fRuns[i].range.location < clipped.location; ++i) {
        Run run = fRuns[i];
        run.range.length = std::min(run.range.End(), clipped.location) - run.range.location;
        runs.push_back(std::move(run));
    }
    const std::size_t joinBefore = runs.size();
    for (const Run& r : other.fRuns)
        runs.push_back({{r.range.location + clipped.location, r.range.length}, r.attributes});
    const std::size_t joinAfter = runs.size();
    // The run that straddles the range's end keeps its part after it.
    for (i = i > 0 ? i - 1 : 0; i < fRuns.size(); ++i) {
        const Run& r = fRuns[i];
        if (r.range.End() <= clipped.End())
            continue;
        const qsizetype start = std::max(r.range.location, clipped.End());
        runs.push_back({{start + delta, r.range.End() - start}, r.attributes});
    }
    fText.replace(clipped.location, clipped.length, other.fText);
    fRuns = std::move(runs);
    // Joining may leave equal neighbours at the two seams only.
    Coalesce(joinAfter > 0 ? joinAfter - 1 : 0, joinAfter + 1);
    Coalesce(joinBefore > 0 ? joinBefore - 1 : 0, joinBefore + 1);
}

void AttributedString::Insert(qsizetype index, const AttributedString& other)
{
    Replace({index, 0}, other);
}

void AttributedString::Append(const AttributedString& other)
{
    for (const Run& run : other.fRuns)
        Append(other.fText.mid(run.range.location, run.range.length), run.attributes);
}

void AttributedString::Append(const QString& text, const TextAttributes& attributes)
{
    // At the end no run moves: add to the last run or start a new one.
    if (text.isEmpty())
        return;
    if (!fRuns.empty() && fRuns.back().attributes == attributes)
        fRuns.back().range.length += text.size();
    else
        fRuns.push_back({{Length(), text.size()}, attributes});
    fText.append(text);
}

void AttributedString::DeleteCharacters(TextRange range)
{
    Replace(range, AttributedString());
}

std::size_t AttributedString::SplitAt(qsizetype index)
{
    if (index >= Length())
        return fRuns.size();
    const std::size_t i = RunIndex(index);
    Run& run = fRuns[i];
    if (run.range.location == index)
        return i;
    Run tail {{index, run.range.End() - index}, run.attributes};
    run.range.length = index - run.range.location;
    fRuns.insert(fRuns.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
    return i + 1;
}

void AttributedString::Coalesce(std::size_t first, std::size_t last)
{
    // Merges equal neighbours among runs first..last (clamped).
    if (fRuns.empty())
        return;
    last = std::min(last, fRuns.size() - 1);
    std::size_t i = first;
    while (i < last && i + 1 < fRuns.size()) {
        if (fRuns[i].attributes == fRuns[i + 1].attributes) {
            fRuns[i].range.length += fRuns[i + 1].range.length;
            fRuns.erase(fRuns.begin() + std::ptrdiff_t(i) + 1);
            --last;
        } else {
            ++i;
        }
    }
}

void AttributedString::EditAttributes(
    TextRange range, const std::function<void(TextAttributes&)>& edit)
{
    const TextRange clipped = Clip(range, Length());
    if (clipped.IsEmpty())
        return;
    const std::size_t first = SplitAt(clipped.location);
    const std::size_t end = SplitAt(clipped.End());
    for (std::size_t i = first; i < end; ++i)
        edit(fRuns[i].attributes);
    Coalesce(first > 0 ? first - 1 : 0, end);
}

void AttributedString::SetAttributes(TextRange range, const TextAttributes& attributes)
{
    EditAttributes(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::SetFont(TextRange range, const std::optional<Font>& font)
{
    EditAttributes(range, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::SetForegroundColor(TextRange range, const std::optional<TextColor>& color)
{
    EditAttributes(range, [&](TextAttributes& a) { a.foregroundColor = color; });
}

void AttributedString::SetUnderlineStyle(TextRange range, int style)
{
    EditAttributes(range, [&](TextAttributes& a) { a.underlineStyle = style; });
}

void AttributedString::SetParagraphStyle(
    TextRange range, const std::optional<ParagraphStyle>& style)
{
    EditAttributes(range, [&](TextAttributes& a) { a.paragraphStyle = style; });
}

qsizetype AttributedString::ParagraphStart(qsizetype index) const
{
    qsizetype p = std::clamp<qsizetype>(index, 0, Length());
    while (p > 0) {
        const char16_t before = fText[p - 1].unicode();
        if (IsParagraphSeparator(before)
            && !(before == u'\r' && p < Length() && fText[p].unicode() == u'\n'))
            break;
        --p;
    }
    return p;
}

qsizetype AttributedString::ParagraphEnd(qsizetype index) const
{
    qsizetype p = std::clamp<qsizetype>(index, 0, Length());
    while (p < Length()) {
        const char16_t c = fText[p].unicode();
        ++p;
        if (IsParagraphSeparator(c)) {
            if (c == u'\r' && p < Length() && fText[p].unicode() == u'\n')
                ++p;
            break;
        }
    }
    return p;
}

TextRange AttributedString::ParagraphRange(TextRange range) const
{
    const TextRange clipped = Clip(range, Length());
    const qsizetype start = ParagraphStart(clipped.location);
    const qsizetype end = ParagraphEnd(clipped.length > 0 ? clipped.End() - 1 : clipped.location);
    return {start, end - start};
}

bool AttributedString::FixParagraphStyles(TextRange range)
{
    bool changed = false;
    const TextRange paragraphs = ParagraphRange(range);
    qsizetype p = paragraphs.location;
    while (p < paragraphs.End()) {
        const qsizetype end = ParagraphEnd(p);
        const std::optional<ParagraphStyle> style = AttributesAt(p).paragraphStyle;
        const TextRange uniform = EffectiveRange(TextAttributeKind::ParagraphStyle, p);
        if (uniform.End() < end) {
            SetParagraphStyle({p, end - p}, style);
            changed = true;
        }
        p = end;
    }
    return changed;
}

bool IsParagraphSeparator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0x85;
}

bool IsLineBreak(char16_t c)
{
    return IsParagraphSeparator(c) || c == 0x2028;
}
