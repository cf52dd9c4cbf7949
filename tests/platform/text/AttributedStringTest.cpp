// Runs of an attributed string: effective ranges at run edges, what replaced characters
// inherit, and paragraph styles made uniform.
#include <gtest/gtest.h>

#include "platform/text/AttributedString.h"

namespace {

TextAttributes Bold()
{
    TextAttributes a;
    a.font = Font(QStringLiteral("DejaVu Sans"), 12, true, false);
    return a;
}

TextAttributes Red()
{
    TextAttributes a;
    a.foregroundColor = TextColor {1, 0, 0, 1};
    return a;
}

// "plain" + "BOLD" + "red", then a second paragraph.
AttributedString ThreeRuns()
{
    AttributedString s;
    s.Append(QStringLiteral("plain"), {});
    s.Append(QStringLiteral("BOLD"), Bold());
    s.Append(QStringLiteral("red\nnext"), Red());
    return s;
}

} // namespace

TEST(AttributedString, EffectiveRangesAtRunEdges)
{
    const AttributedString s = ThreeRuns();
    ASSERT_EQ(s.Runs().size(), 3u);
    struct Case {
        qsizetype index;
        TextRange expected;
        TextRange limit;
    };
    const Case cases[] = {
        {0, {0, 5}, {0, 17}},
        {4, {0, 5}, {0, 17}}, // last character of the first run
        {5, {5, 4}, {0, 17}}, // first of the second
        {8, {5, 4}, {0, 17}},
        {9, {9, 8}, {0, 17}},
        {16, {9, 8}, {0, 17}},
        {6, {6, 2}, {6, 2}}, // clipped to the limit
        {3, {2, 3}, {2, 10}},
    };
    for (const Case& c : cases) {
        TextRange effective;
        s.AttributesAt(c.index, &effective, c.limit);
        EXPECT_EQ(effective, c.expected) << "index " << c.index;
    }
    // Past the end: nothing, an empty range at the end.
    TextRange effective {1, 1};
    EXPECT_EQ(s.AttributesAt(17, &effective), TextAttributes {});
    EXPECT_EQ(effective, (TextRange {17, 0}));
    EXPECT_EQ(s.AttributesAt(-1, &effective), TextAttributes {});
}

TEST(AttributedString, EffectiveRangeOfOneKindSpansRunsThatShareIt)
{
    AttributedString s = ThreeRuns();
    // Underline over "inBO": the runs split, but the font of "BOLD" is still one range.
    s.SetUnderlineStyle({3, 4}, 1);
    EXPECT_EQ(s.EffectiveRange(TextAttributeKind::Font, 6), (TextRange {5, 4}));
    EXPECT_EQ(s.EffectiveRange(TextAttributeKind::Underline, 6), (TextRange {3, 4}));
    EXPECT_EQ(s.EffectiveRange(TextAttributeKind::Underline, 1), (TextRange {0, 3}));
    // No foreground colour anywhere before "red".
    EXPECT_EQ(s.EffectiveRange(TextAttributeKind::ForegroundColor, 2), (TextRange {0, 9}));
    const auto fonts = s.RunsOf(TextAttributeKind::Font, {0, s.Length()});
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[1].range, (TextRange {5, 4}));
    // Taking the underline away merges the runs again.
    s.SetUnderlineStyle({0, s.Length()}, 0);
    EXPECT_EQ(s, ThreeRuns());
}

TEST(AttributedString, ReplacedCharactersTakeTheAttributesAround)
{
    AttributedString s = ThreeRuns();
    s.ReplaceCharacters({5, 1}, QStringLiteral("XY")); // first replaced is bold
    EXPECT_EQ(s.AttributesAt(6), Bold());
    EXPECT_EQ(s.String(), QStringLiteral("plainXYOLDred\nnext"));
    s.ReplaceCharacters({9, 0}, QStringLiteral("+")); // inserted: the character before
    EXPECT_EQ(s.AttributesAt(9), Bold());
    s.ReplaceCharacters({0, 0}, QStringLiteral(">")); // at the start: the first character
    EXPECT_EQ(s.AttributesAt(0), TextAttributes {});
    AttributedString empty;
    empty.ReplaceCharacters({0, 0}, QStringLiteral("a"));
    EXPECT_EQ(empty.Runs().size(), 1u);
    // Out-of-range ranges are clipped, not trusted.
    s.ReplaceCharacters({100, 5}, QStringLiteral("!"));
    EXPECT_TRUE(s.String().endsWith(u'!'));
    s.DeleteCharacters({-5, 1000});
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.Runs().empty());
}

TEST(AttributedString, ReplaceWithAttributedTextJoinsEqualNeighbours)
{
    AttributedString s = ThreeRuns();
    AttributedString insert;
    insert.Append(QStringLiteral("b"), Bold());
    insert.Append(QStringLiteral("r"), Red());
    s.Replace({9, 0}, insert); // bold "b" joins "BOLD", red "r" joins "red"
    ASSERT_EQ(s.Runs().size(), 3u);
    EXPECT_EQ(s.Runs()[1].range, (TextRange {5, 5}));
    EXPECT_EQ(s.Runs()[2].range, (TextRange {10, 9}));
    EXPECT_EQ(s.Substring({4, 3}).String(), QStringLiteral("nBO"));
    EXPECT_EQ(s.Substring({4, 3}).Runs()[0].range, (TextRange {0, 1}));
}

TEST(AttributedString, ParagraphsTakeTheStyleOfTheirFirstCharacter)
{
    AttributedString s(QStringLiteral("ab\r\ncd\nef"));
    ParagraphStyle centre {TextAlignment::Center, 0};
    ParagraphStyle right {TextAlignment::Right, 1.5};
    s.SetParagraphStyle({0, 1}, centre);
    s.SetParagraphStyle({5, 4}, right);
    EXPECT_EQ(s.ParagraphRange({1, 0}), (TextRange {0, 4})); // CR LF ends one paragraph
    EXPECT_EQ(s.ParagraphRange({4, 0}), (TextRange {4, 3}));
    EXPECT_EQ(s.ParagraphRange({3, 2}), (TextRange {0, 7}));
    s.FixParagraphStyles({0, s.Length()});
    EXPECT_EQ(s.AttributesAt(3).paragraphStyle, centre);
    EXPECT_EQ(s.AttributesAt(5).paragraphStyle, std::nullopt); // "cd" starts without one
    EXPECT_EQ(s.AttributesAt(8).paragraphStyle, right);
}
