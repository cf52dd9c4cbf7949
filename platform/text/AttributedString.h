#pragma once

#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

// UTF-16 text with attribute runs.
//
// Runs are kept coalesced: two neighbouring runs never carry equal attributes, so the
// effective range that AttributesAt reports is also the longest one. Runs cover the text
// exactly; an empty string has no runs.
//
// Range arguments outside the text are clipped to it; an index at or past the end gives
// empty attributes and an empty range at the end.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    const QString& String() const { return fText; }
    qsizetype Length() const { return fText.size(); }
    bool IsEmpty() const { return fText.isEmpty(); }

    // The attributes of the character at index; effective, when given, receives the whole
    // run holding it, clipped to limit when a limit is given.
    TextAttributes AttributesAt(qsizetype index, TextRange* effective = nullptr) const;
    TextAttributes AttributesAt(qsizetype index, TextRange* effective, TextRange limit) const;
    // The range around index over which the attribute of that kind keeps its value, within
    // limit (the whole text when limit is not given).
    TextRange EffectiveRange(TextAttributeKind kind, qsizetype index) const;
    TextRange EffectiveRange(TextAttributeKind kind, qsizetype index, TextRange limit) const;

    // The runs meeting range, clipped to it, in text order.
    std::vector<Run> Runs(TextRange range) const;
    const std::vector<Run>& Runs() const { return fRuns; }
    // The longest runs of one attribute kind within range, in text order: each run's
    // attributes are those of its first character.
    std::vector<Run> RunsOf(TextAttributeKind kind, TextRange range) const;

    AttributedString Substring(TextRange range) const;

    // Replaces the characters of range by text. The new characters take the attributes of
    // the first replaced character; when nothing is replaced, those of the character before
    // range, or of the one after it at the start of the text; empty attributes in an empty
    // string.
    void ReplaceCharacters(TextRange range, const QString& text);
    // Replaces the characters of range by another string with its attributes.
    void Replace(TextRange range, const AttributedString& other);
    void Insert(qsizetype index, const AttributedString& other);
    void Append(const AttributedString& other);
    void Append(const QString& text, const TextAttributes& attributes);
    void DeleteCharacters(TextRange range);

    // Replaces all attributes over range.
    void SetAttributes(TextRange range, const TextAttributes& attributes);
    // Set or remove one attribute over range, leaving the others.
    void SetFont(TextRange range, const std::optional<Font>& font);
    void SetForegroundColor(TextRange range, const std::optional<TextColor>& color);
    void SetUnderlineStyle(TextRange range, int style);
    void SetParagraphStyle(TextRange range, const std::optional<ParagraphStyle>& style);
    // Changes each run's attributes over range through edit.
    void EditAttributes(TextRange range, const std::function<void(TextAttributes&)>& edit);

    // Gives each paragraph meeting range the paragraph style of its first character;
    // answers whether anything changed.
    bool FixParagraphStyles(TextRange range);
    // The range of the whole paragraphs meeting range, separators included.
    TextRange ParagraphRange(TextRange range) const;
    // The start of the paragraph holding index, and the end (after its separator) of the
    // paragraph holding index; the end of the text for an index at the end.
    qsizetype ParagraphStart(qsizetype index) const;
    qsizetype ParagraphEnd(qsizetype index) const;

    friend bool operator==(const AttributedString& l, const AttributedString& r)
    {
        return l.fText == r.fText && l.fRuns == r.fRuns;
    }

private:
    // The run holding index (0 <= index < Length()).
    std::size_t RunIndex(qsizetype index) const;
    // Makes a run start at index; answers that run's position (the run count at the end).
    std::size_t SplitAt(qsizetype index);
    // Merges equal neighbours among runs first to last.
    void Coalesce(std::size_t first, std::size_t last);

    friend bool operator==(const Run& l, const Run& r)
    {
        return l.range == r.range && l.attributes == r.attributes;
    }

    QString fText;
    std::vector<Run> fRuns;
};

// Whether a UTF-16 code unit ends a paragraph: line feed, carriage return, U+2029 and
// U+0085 (a carriage return followed by a line feed ends one paragraph).
bool IsParagraphSeparator(char16_t c);
// Whether a code unit is a line break of any kind: a paragraph separator or U+2028.
bool IsLineBreak(char16_t c);
