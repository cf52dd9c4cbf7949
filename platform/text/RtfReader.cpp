/*
 * Turns RTF bytes into attributed text in one forward pass. A '{' pushes a copy of the current
 * group state and its '}' drops that copy, so formatting set inside a group ends with it. Control
 * words change the top state or produce characters, and whatever becomes text or a font name
 * passes through Unit as UTF-16. Text waits in the open paragraph's chunks until the paragraph
 * ends, because its style is read from the state at that point. Fonts and colours are looked up
 * while text is collected, so their tables have to come before the text that uses them.
 */
#include "platform/text/RtfReader.h"

#include "platform/foundation/MacRoman.h"
#include "platform/text/Font.h"

#include <QHash>

#include <cstring>
#include <optional>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Where a group's characters go: Text joins the open paragraph, FontTable builds font names,
// ColorTable heeds only the ';' that ends an entry, and Skip drops them.
enum class Destination { Text, Skip, FontTable, ColorTable };

// What a group carries; a new group starts as a copy of the one it is in.
struct GroupState {
    Destination destination = Destination::Text;
    // Character formatting; -1 for unset.
    int font = -1;
    // In points, while \fs counts half points: \fs25 is stored as 12.5.
    double size = -1;
    // 0 is an explicit off and differs from -1: with a face such as Helvetica-Bold, \b0 turns bold
    // off, while -1 leaves the face its own trait.
    int bold = -1;
    int italic = -1;
    int underline = 0;
    // Index into fColors, as \cf gives it; checked against the table only when attributes are
    // built.
    int color = -1;
    int uc = 1;
    // Paragraph formatting.
    bool hasParagraph = false;
    TextAlignment alignment = TextAlignment::Natural;
    double lineHeightMultiple = 0;
    // The raw \sl value. It counts only when slMult is set and it is above 0, in 240ths of a line:
    // 360 means 1.5.
    int sl = 0;
    bool slMult = false;
};

// The characters of the windows-1252 code page from 0x80 to 0x9F (0 where it has none).
const char16_t kCp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Destinations whose content is not text; skipped whole.
const char* const kSkipped[] = {"fldinst", "pict", "object", "objdata", "stylesheet", "info",
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
    "footnote", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl",
    "themedata", "colorschememapping", "datastore", "latentstyles", "nonshppict", "shppict", "shp",
    "shpinst", "filetbl", "pgdsctbl", "xe", "tc", "annotation", "atnid", "atnauthor", "bkmkstart",
    "bkmkend", "do", "template", "pn", "pntext", "pntxta", "pntxtb", "listtext", "expandedcolortbl",
    "mmathPr", "userprops", "docvar", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "field-private",
    "falt", "panose", "fname"};

// The match is exact and case-sensitive. ControlWord asks only about the first word of a group, so
// the same word later in a group hides nothing.
bool IsSkippedDestination(const QByteArray& word)
{
    for (const char* s : kSkipped) {
        if (word == s)
            return true;
    }
    return false;
}

// Good for one Run, which moves fOut into the result. It points into the caller's bytes without
// copying them, so the array must outlive the parser.
class Parser {
public:
    explicit Parser(const QByteArray& data)
        : fData(data.constData())
        , fSize(data.size())
    {
    }

    RtfReader::Result Run();

private:
    bool AtEnd() const { return fPos >= fSize; }
    // Needs !AtEnd(), as there is no bounds check. Unsigned, so that bytes from 0x80 up compare as
    // positive.
    unsigned char Peek() const { return static_cast<unsigned char>(fData[fPos]); }

    void ControlWord(const QByteArray& word, bool hasParam, int32_t param);
    void ControlSymbol(unsigned char c);
    // A byte of the document's code page.
    void Byte(unsigned char b, bool escaped = false);
    void Unit(char16_t c);
    void UnicodeChar(int32_t n);
    void FlushParagraph();
    void OpenGroup();
    void CloseGroup();
    // Skips a group from just after its '{' to just after its '}' (or the end).
    void SkipGroup();
    TextAttributes CharacterAttributes() const;
    // CharacterAttributes, kept while the formatting stays the same.
    const TextAttributes& CurrentAttributes();

    // Needs a nonempty stack, which Run checks before passing on words, symbols and bytes. The
    // reference goes stale once a group is pushed.
    GroupState& S() { return fStack.back(); }

    const char* fData;
    qsizetype fPos = 0;
    qsizetype fSize;
    std::vector<GroupState> fStack;
    bool fTruncated = false;
    bool fMacRoman = false;
    // Characters still to skip after a \u.
    int fSkip = 0;
    // A \u high surrogate waiting for its low half.
    char16_t fHigh = 0;
    // Set by '{' and cleared by the first word, symbol or byte after it; only in that position can
    // a word from kSkipped or a \* drop the group.
    bool fDestinationPending = false;
    int fDefaultFont = -1;

    QHash<int, QString> fFonts;
    int fFontIndex = -1;
    QString fFontName;
    std::vector<std::optional<TextColor>> fColors;
    // -1 means not given since the last ';', which tells an empty entry from black.
    int fRed = -1, fGreen = -1, fBlue = -1;

    struct FormatKey {
        int font, bold, italic, underline, color;
        double size;
        // Combines the sizes of both tables, so that an entry added after the attributes were
        // cached makes the next lookup rebuild them.
        std::size_t fonts;
        friend bool operator==(const FormatKey&, const FormatKey&) = default;
    };
    std::optional<FormatKey> fCachedKey;
    TextAttributes fCached;

    AttributedString fOut;
    // A stretch of the open paragraph with equal character attributes. Its paragraphStyle stays
    // empty until FlushParagraph fills it in.
    struct Chunk {
        QString text;
        TextAttributes attributes;
    };
    std::vector<Chunk> fParagraph;
};

RtfReader::Result Parser::Run()
{
    RtfReader::Result result;
    qsizetype start = 0;
    while (start < fSize
        && (fData[start] == ' ' || fData[start] == '\t' || fData[start] == '\r'
            || fData[start] == '\n'))
        ++start;
    // The length test comes first so that memcmp stays inside the data.
    if (fSize - start < 5 || std::memcmp(fData + start, "{\\rtf", 5) != 0)
        return result;
    result.isRtf = true;
    // Back at the opening brace, so the loop pushes the root group like any other.
    fPos = start;

    while (!AtEnd()) {
        const unsigned char c = Peek();
        if (c == '{') {
            ++fPos;
            OpenGroup();
        } else if (c == '}') {
            ++fPos;
            CloseGroup();
            if (fStack.empty())
                break;
        } else if (c == '\\') {
            ++fPos;
            if (AtEnd())
                break;
            const unsigned char n = Peek();
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                QByteArray word;
                while (!AtEnd()
                    && ((Peek() >= 'a' && Peek() <= 'z') || (Peek() >= 'A' && Peek() <= 'Z'))) {
                    // Keeps one letter more than the limit, so a size of 33 marks a word as too
                    // long. The remaining letters are still consumed and do not turn into text.
                    if (word.size() < RtfReader::kMaxWordLength + 1)
                        word += char(Peek());
                    ++fPos;
                }
                bool hasParam = false;
                bool negative = false;
                int64_t value = 0;
                if (!AtEnd() && Peek() == '-') {
                    negative = true;
                    ++fPos;
                }
                while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
                    hasParam = true;
                    // Stops accumulating once the value passes 2^31, so int64_t cannot overflow,
                    // but goes on consuming digits. \fs99999999999 ends up clamped to 2147483647.
                    if (value <= int64_t(std::numeric_limits<int32_t>::max()) + 1)
                        value = value * 10 + (Peek() - '0');
                    ++fPos;
                }
                if (negative)
                    value = -value;
                value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max());
                // One space after a control word is its delimiter and not text; a second space
                // would be text.
                if (!AtEnd() && Peek() == ' ')
                    ++fPos;
                if (word.size() > RtfReader::kMaxWordLength)
                    continue; // too long: not a word of ours
                if (fStack.empty())
                    continue;
                ControlWord(word, hasParam, int32_t(value));
            } else {
                ++fPos;
                if (!fStack.empty())
                    ControlSymbol(n);
            }
        } else if (c == '\r' || c == '\n') {
            ++fPos;
        } else {
            ++fPos;
            if (!fStack.empty())
                Byte(c);
        }
    }
    if (!fStack.empty())
        fTruncated = true;
    // After a normal end CloseGroup has already flushed and this does nothing. When data ends
    // early it saves the unfinished paragraph, styled by the innermost open group.
    FlushParagraph();
    result.text = std::move(fOut);
    result.truncated = fTruncated;
    return result;
}

void Parser::OpenGroup()
{
    // Fallback skipping does not cross a group boundary, here or in CloseGroup.
    fSkip = 0;
    // At 256 open groups the new one is consumed up to its own '}' without a push, so the stack
    // stays in step with the braces.
    if (int(fStack.size()) >= RtfReader::kMaxDepth) {
        SkipGroup();
        return;
    }
    if (fStack.empty()) {
        fStack.emplace_back();
    } else {
        GroupState next = S();
        fStack.push_back(next);
    }
    fDestinationPending = true;
    // A group inside the font table is one entry; clearing both fields keeps the previous entry's
    // index and name out of it.
    if (S().destination == Destination::FontTable) {
        fFontIndex = -1;
        fFontName.clear();
    }
}

void Parser::CloseGroup()
{
    fSkip = 0;
    if (fStack.empty())
        return;
    // The flush has to precede the pop, since FlushParagraph reads the style from the top of the
    // stack.
    if (fStack.size() == 1)
        FlushParagraph(); // the last paragraph takes the document's paragraph state
    const Destination closing = S().destination;
    fStack.pop_back();
    // The name is empty here if a ';' has already stored the entry. The parent must be in the font
    // table too, which is true of an entry's group but not of a table standing in text.
    if (closing == Destination::FontTable && !fFontName.isEmpty() && fFontIndex >= 0
        && (fStack.empty() || S().destination == Destination::FontTable)) {
        // An entry whose name had no closing ';'.
        fFonts.insert(fFontIndex, fFontName.trimmed());
        fFontName.clear();
    }
    fDestinationPending = false;
}

void Parser::SkipGroup()
{
    // The opening brace is already consumed, hence 1. This walk only matches braces, unlike
    // Destination::Skip, whose groups still go through Run's loop.
    int depth = 1;
    while (!AtEnd() && depth > 0) {
        const unsigned char c = Peek();
        ++fPos;
        if (c == '\\') {
            if (AtEnd())
                break;
            const unsigned char n = Peek();
            // Escaped braces must not change the depth, and an escaped backslash must not escape
            // what follows it.
            if (n == '{' || n == '}' || n == '\\') {
                ++fPos;
                continue;
            }
            // \binN inside a skipped group: skip its bytes too.
            if (fSize - fPos >= 3 && std::memcmp(fData + fPos, "bin", 3) == 0) {
                qsizetype p = fPos + 3;
                int64_t count = 0;
                bool any = false;
                while (p < fSize && fData[p] >= '0' && fData[p] <= '9') {
                    any = true;
                    // Growth stops once the count reaches the data size, which rules out overflow;
                    // the min below then limits it to the bytes left.
                    if (count < fSize)
                        count = count * 10 + (fData[p] - '0');
                    ++p;
                }
                if (any) {
                    if (p < fSize && fData[p] == ' ')
                        ++p;
                    fPos = p + qsizetype(std::min<int64_t>(count, fSize - p));
                }
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
    }
    if (depth > 0)
        fTruncated = true;
}

void Parser::ControlWord(const QByteArray& w, bool hasParam, int32_t param)
{
    const bool first = fDestinationPending;
    fDestinationPending = false;
    GroupState& s = S();

    // Handled before the fallback and destination tests, because raw bytes may hold braces or
    // backslashes and must be jumped over even in a skipped group. A negative count skips nothing.
    if (w == "bin") {
        // Binary data: never text.
        const qsizetype count = qsizetype(std::clamp<int64_t>(param, 0, fSize - fPos));
        fPos += count;
        return;
    }
    if (fSkip > 0 && s.destination == Destination::Text && w != "par") {
        --fSkip;
        return;
    }
    if (first && IsSkippedDestination(w)) {
        s.destination = Destination::Skip;
        return;
    }
    if (s.destination == Destination::Skip)
        return;
    if (w == "fonttbl") {
        s.destination = Destination::FontTable;
        fFontIndex = -1;
        fFontName.clear();
        return;
    }
    if (w == "colortbl") {
        s.destination = Destination::ColorTable;
        fRed = fGreen = fBlue = -1;
        return;
    }
    if (s.destination == Destination::FontTable) {
        if (w == "f") {
            // A new index starts a new entry: {\f0\fnil Arial;} maps 0 to Arial.
            fFontIndex = param;
            fFontName.clear();
        }
        return;
    }
    if (s.destination == Destination::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (w == "red")
            fRed = v;
        else if (w == "green")
            fGreen = v;
        else if (w == "blue")
            fBlue = v;
        return;
    }

    // A toggle without a number means on: \b and \b1 give 1, \b0 gives 0.
    const auto on = [&] { return hasParam ? (param != 0 ? 1 : 0) : 1; };
    if (w == "ansicpg") {
        fMacRoman = param == 10000;
    } else if (w == "mac") {
        fMacRoman = true;
    } else if (w == "deff") {
        fDefaultFont = param;
    } else if (w == "uc") {
        s.uc = std::clamp(param, 0, 16);
    } else if (w == "u") {
        UnicodeChar(param);
        fSkip = s.uc;
    } else if (w == "par" || w == "sect" || w == "page") {
        Unit(u'\n');
    } else if (w == "line") {
        Unit(0x2028);
    } else if (w == "tab") {
        Unit(u'\t');
    } else if (w == "cell") {
        // With \row below, a table row becomes one line in which a tab follows each cell.
        Unit(u'\t');
    } else if (w == "row") {
        Unit(u'\n');
    } else if (w == "emdash") {
        Unit(0x2014);
    } else if (w == "endash") {
        Unit(0x2013);
    } else if (w == "bullet") {
        Unit(0x2022);
    } else if (w == "lquote") {
        Unit(0x2018);
    } else if (w == "rquote") {
        Unit(0x2019);
    } else if (w == "ldblquote") {
        Unit(0x201C);
    } else if (w == "rdblquote") {
        Unit(0x201D);
    } else if (w == "emspace") {
        Unit(0x2003);
    } else if (w == "enspace") {
        Unit(0x2002);
    } else if (w == "plain") {
        s.font = -1;
        s.size = -1;
        s.bold = -1;
        s.italic = -1;
        s.underline = 0;
        s.color = -1;
    } else if (w == "f") {
        s.font = param;
    } else if (w == "fs") {
        s.size = hasParam && param > 0 ? param / 2.0 : 12;
    } else if (w == "fsmilli") {
        // Replaces the rounded \fs written before it: \fs26\fsmilli12750 ends as 12.75 points.
        if (param > 0)
            s.size = param / 1000.0;
    } else if (w == "b") {
        s.bold = on();
    } else if (w == "i") {
        s.italic = on();
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth"
        || w == "ulwave") {
        s.underline = on();
    } else if (w == "ulnone") {
        s.underline = 0;
    } else if (w == "cf") {
        s.color = param;
    } else if (w == "pard") {
        // No paragraph style at all, which differs from the explicit natural style that
        // \pardirnatural sets.
        s.hasParagraph = false;
        s.alignment = TextAlignment::Natural;
        s.sl = 0;
        s.slMult = false;
    } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj" || w == "pardirnatural") {
        s.hasParagraph = true;
        s.alignment = w == "ql" ? TextAlignment::Left
            : w == "qr"         ? TextAlignment::Right
            : w == "qc"         ? TextAlignment::Center
            : w == "qj"         ? TextAlignment::Justified
                                : TextAlignment::Natural;
    } else if (w == "sl") {
        s.hasParagraph = true;
        s.sl = param;
    } else if (w == "slmult") {
        s.hasParagraph = true;
        s.slMult = on() != 0;
    }
}

void Parser::ControlSymbol(unsigned char c)
{
    const bool first = fDestinationPending;
    fDestinationPending = false;
    if (c == '*') {
        // An opening \* drops the whole group, whether or not its word is in kSkipped.
        if (first)
            S().destination = Destination::Skip;
        return;
    }
    if (c == '\'') {
        // A byte in hex.
        int value = 0, digits = 0;
        // One digit is accepted, and none adds nothing. In windows-1252, \'92 is table entry 0x92
        // - 0x80 = 18, U+2019.
        while (digits < 2 && !AtEnd()) {
            const unsigned char h = Peek();
            int d = -1;
            if (h >= '0' && h <= '9')
                d = h - '0';
            else if (h >= 'a' && h <= 'f')
                d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                d = h - 'A' + 10;
            if (d < 0)
                break;
            value = value * 16 + d;
            ++digits;
            ++fPos;
        }
        if (digits > 0)
            Byte(static_cast<unsigned char>(value), true);
        return;
    }
    // Tested after the hex case because Byte counts \'hh against fSkip itself; testing earlier
    // would count it twice.
    if (fSkip > 0 && S().destination == Destination::Text) {
        --fSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Byte(c);
        break;
    case '~':
        Unit(0x00A0);
        break;
    case '_':
        Unit(0x2011);
        break;
    // A backslash before a line break is a paragraph end. For CR LF the CR gives the break and Run
    // ignores the LF, so there is just one.
    case '\n':
    case '\r':
        Unit(u'\n');
        break;
    case '\t':
        Unit(u'\t');
        break;
    default:
        break; // \- (optional hyphen), \| and the others add nothing
    }
}

void Parser::Byte(unsigned char b, bool escaped)
{
    fDestinationPending = false;
    const GroupState& s = S();
    if (s.destination == Destination::Skip)
        return;
    if (fSkip > 0 && s.destination == Destination::Text) {
        --fSkip;
        return;
    }
    if (s.destination == Destination::ColorTable) {
        // {\colortbl;\red255\green0\blue0;} stores an empty entry 0 and red as entry 1. Keeping
        // the empty entry is what makes \cf1 find red.
        if (b == ';' && !escaped) {
            if (fRed < 0 && fGreen < 0 && fBlue < 0)
                fColors.push_back(std::nullopt);
            else
                fColors.push_back(TextColor {std::max(fRed, 0) / 255.0, std::max(fGreen, 0) / 255.0,
                    std::max(fBlue, 0) / 255.0, 1});
            fRed = fGreen = fBlue = -1;
        }
        return;
    }
    // An escaped \'3b is a semicolon within the name; only a bare one ends the entry.
    if (s.destination == Destination::FontTable && b == ';' && !escaped) {
        if (fFontIndex >= 0)
            fFonts.insert(fFontIndex, fFontName.trimmed());
        fFontName.clear();
        return;
    }
    char16_t c;
    if (b < 0x80)
        c = b;
    else if (fMacRoman)
        c = MacRomanToUnicode(b);
    else if (b < 0xA0)
        c = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
    else
        c = b;
    Unit(c);
}

void Parser::UnicodeChar(int32_t n)
{
    if (n < 0 && n >= -32768)
        n += 65536;
    if (n <= 0 || n > 0xFFFF) {
        Unit(0xFFFD);
        return;
    }
    Unit(char16_t(n));
}

void Parser::Unit(char16_t c)
{
    fDestinationPending = false;
    GroupState& s = S();
    if (s.destination == Destination::Skip || s.destination == Destination::ColorTable)
        return;
    // Surrogates must come in pairs.
    const bool high = c >= 0xD800 && c < 0xDC00;
    const bool low = c >= 0xDC00 && c < 0xE000;
    // A high half without its low half becomes U+FFFD. fHigh is cleared first, or the nested call
    // would recurse without end.
    if (fHigh && !low) {
        fHigh = 0;
        Unit(0xFFFD);
    }
    // Nothing is added until the low half arrives; the pair then takes the formatting in force at
    // that moment.
    if (high) {
        fHigh = c;
        return;
    }
    QString text;
    if (low) {
        if (!fHigh) {
            c = 0xFFFD;
            text = QString(QChar(c));
        } else {
            text = QString(QChar(fHigh)) + QChar(c);
            fHigh = 0;
        }
    } else {
        text = QString(QChar(c));
    }
    if (c == 0)
        text = QString(QChar(0xFFFD));
    if (s.destination == Destination::FontTable) {
        // Bounds a name that never meets its ';'.
        if (fFontName.size() < 256)
            fFontName += text;
        return;
    }
    const TextAttributes& a = CurrentAttributes();
    // Chunks are compared before any paragraph style is set, so only character formatting splits
    // them.
    if (!fParagraph.empty() && fParagraph.back().attributes == a)
        fParagraph.back().text += text;
    else
        fParagraph.push_back({text, a});
    // The separator is already in the chunk, so it belongs to the paragraph it ends.
    if (text.size() == 1 && IsParagraphSeparator(text[0].unicode()))
        FlushParagraph();
}

const TextAttributes& Parser::CurrentAttributes()
{
    const GroupState& s = S();
    const FormatKey key {s.font, s.bold, s.italic, s.underline, s.color, s.size,
        std::size_t(fFonts.size()) * 65536 + fColors.size()};
    if (!fCachedKey || !(*fCachedKey == key)) {
        fCached = CharacterAttributes();
        fCachedKey = key;
    }
    return fCached;
}

TextAttributes Parser::CharacterAttributes() const
{
    const GroupState& s = fStack.back();
    TextAttributes a;
    const bool knownFont = s.font >= 0 && fFonts.contains(s.font);
    // Without a usable font, size, bold or italic setting the font stays absent, so plain text
    // does not acquire an explicit one.
    if (knownFont || s.size > 0 || s.bold >= 0 || s.italic >= 0) {
        QString family;
        bool bold = s.bold > 0, italic = s.italic > 0;
        if (knownFont)
            family = fFonts.value(s.font);
        else if (fDefaultFont >= 0 && fFonts.contains(fDefaultFont))
            family = fFonts.value(fDefaultFont);
        const double size = s.size > 0 ? s.size : 12;
        Font named;
        if (family.isEmpty()) {
            family = TextAttributes::DefaultFont().Family();
        } else if (Font::FromName(family, size, named) && named.Family() != family) {
            // A face name ("Helvetica-Bold"): its family with its traits.
            family = named.Family();
            bold = s.bold >= 0 ? (s.bold > 0) : named.IsBold();
            italic = s.italic >= 0 ? (s.italic > 0) : named.IsItalic();
        }
        a.font = Font(family, size, bold, italic);
    }
    // An index outside the table, or one naming an empty entry, leaves the colour absent.
    if (s.color >= 0 && std::size_t(s.color) < fColors.size())
        a.foregroundColor = fColors[std::size_t(s.color)];
    a.underlineStyle = s.underline;
    return a;
}

void Parser::FlushParagraph()
{
    if (fParagraph.empty())
        return;
    std::optional<ParagraphStyle> style;
    // The group open at the paragraph's end decides for all its chunks: text\qc\par is centred
    // throughout, while in {\qc text}\par the \qc is gone before the paragraph ends.
    if (!fStack.empty() && S().hasParagraph) {
        ParagraphStyle p;
        p.alignment = S().alignment;
        if (S().slMult && S().sl > 0)
            p.lineHeightMultiple = S().sl / 240.0;
        style = p;
    }
    for (Chunk& chunk : fParagraph) {
        chunk.attributes.paragraphStyle = style;
        fOut.Append(chunk.text, chunk.attributes);
    }
    fParagraph.clear();
}

} // namespace

RtfReader::Result RtfReader::Read(const QByteArray& data)
{
    return Parser(data).Run();
}
