/*
 * Checks how texts are linked into a chain and cut apart again. A chain keeps its characters in
 * the storage of its first text, and the later texts show the ranges that flow on into their
 * frames. Linking appends the second text's characters to that storage, while unlinking splits it
 * at a given index or leaves it whole. The tests fill the storages, link the texts from front to
 * back, and then compare strings, links and character ranges.
 */
#include "engine/text/TextTestSupport.h"

using namespace text_test;

namespace {

// The texts are locals of the test bodies and are destroyed before these members, so the layer
// they point to outlives them.
class TextChains : public ::testing::Test {
protected:
    TestServices fServices;
    TestLayer fLayer;
};

TEST_F(TextChains, LinkingMovesTheCharactersIntoTheChainStorage)
{
    for (bool separator : {false, true}) {
        auto a = MakeText(CoordRect(0, 0, 60, 200), 1, QStringLiteral("abc"), &fLayer);
        auto b = MakeText(CoordRect(100, 0, 160, 200), 1, QStringLiteral("def"), &fLayer);
        CQLText::LinkText(a.get(), b.get(), separator);
        EXPECT_EQ(a->GetTextStorage()->String(),
            separator ? QStringLiteral("abc\ndef") : QStringLiteral("abcdef"));
        // The second text keeps a storage of its own, now empty, while its chain storage is the
        // first text's.
        EXPECT_EQ(b->GetTextStorage()->Length(), 0);
        EXPECT_EQ(b->GetChainTextStorage(), a->GetTextStorage());
        EXPECT_EQ(a->GetNextLinkedText(), b.get());
        EXPECT_EQ(b->GetPreviousLinkedText(), a.get());
        EXPECT_EQ(b->GetFirstLinkedText(), a.get());
        // The separator takes the attributes of the chain's last character.
        if (separator) {
            // Index 3 is the separator itself, right after the three characters of "abc".
            EXPECT_EQ(a->GetTextStorage()->Attributed().AttributesAt(3).font, Attributes().font);
        }
    }
}

// Different alignments, 1 and 2, are set so that both ends of the link are seen to be reset to 0.
TEST_F(TextChains, LinkingSetsTopAlignmentAtTheEnds)
{
    auto a = MakeText(CoordRect(0, 0, 60, 200), 1, QStringLiteral("abc"), &fLayer);
    auto b = MakeText(CoordRect(100, 0, 160, 200), 1, QString(), &fLayer);
    a->SetVerticalAlignment(1);
    b->SetVerticalAlignment(2);
    CQLText::LinkText(a.get(), b.get(), true);
    EXPECT_EQ(a->GetVerticalAlignment(), 0);
    EXPECT_EQ(b->GetVerticalAlignment(), 0);
    // Nothing to move: no separator either.
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("abc"));
}

// The first text has no last character whose attributes the separator could take. The break is
// still inserted, because there are characters to move, unlike in the test above.
TEST_F(TextChains, LinkingAnEmptyChainWithSeparatorUsesPlainAttributes)
{
    auto a = MakeText(CoordRect(0, 0, 60, 200), 1, QString(), &fLayer);
    auto b = MakeText(CoordRect(100, 0, 160, 200), 1, QStringLiteral("xy"), &fLayer);
    CQLText::LinkText(a.get(), b.get(), true);
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("\nxy"));
}

TEST_F(TextChains, UnlinkAtTheSplitIndexMovesTheShownTail)
{
    // A frame two lines high; the rest flows on.
    auto a = MakeText(CoordRect(0, 0, 40, 300), 1, QString(), &fLayer);
    // High enough to take all that flows out of the first frame, so its range ends at the end of
    // the string.
    auto b = MakeText(CoordRect(100, 0, 400, 300), 1, QString(), &fLayer);
    const QString chars = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix");
    a->GetTextStorage()->Replace({0, 0}, AttributedString(chars, Attributes()));
    CQLText::LinkText(a.get(), b.get(), false);
    // The range is counted in the chain's string, not from the start of this frame, so its
    // location can serve as the split index below.
    const TextRange second = b->GetContainerCharRange();
    ASSERT_GT(second.location, 0);
    ASSERT_EQ(second.End(), chars.size());
    CQLText::UnlinkNextText(a.get(), false, second.location);
    EXPECT_EQ(a->GetTextStorage()->String(), chars.left(second.location));
    EXPECT_EQ(b->GetTextStorage()->String(), chars.mid(second.location));
    EXPECT_EQ(a->GetNextLinkedText(), nullptr);
    EXPECT_EQ(b->GetPreviousLinkedText(), nullptr);
    // Once cut off, the second text is the first of its own chain and uses its own storage again.
    EXPECT_EQ(b->GetChainTextStorage(), b->GetTextStorage());
}

// The chain holds six characters, so 99 lies past its end. With either index the links are cut but
// the first text keeps the whole string.
TEST_F(TextChains, UnlinkWithNotFoundOrPastTheEndMovesNothing)
{
    for (qsizetype split : {CQLText::kNotFound, qsizetype(99)}) {
        auto a = MakeText(CoordRect(0, 0, 60, 200), 1, QStringLiteral("abc"), &fLayer);
        auto b = MakeText(CoordRect(100, 0, 160, 200), 1, QStringLiteral("def"), &fLayer);
        auto c = MakeText(CoordRect(200, 0, 260, 200), 1, QString(), &fLayer);
        CQLText::LinkText(a.get(), b.get(), false);
        CQLText::LinkText(b.get(), c.get(), false);
        CQLText::UnlinkNextText(a.get(), false, split);
        EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("abcdef"));
        EXPECT_EQ(b->GetTextStorage()->Length(), 0);
        // The tail stays a chain of its own.
        EXPECT_EQ(b->GetNextLinkedText(), c.get());
        EXPECT_EQ(c->GetChainTextStorage(), b->GetTextStorage());
    }
}

// The chain reads "ab", a line break, "cde". The split index 2 is the break itself; the flag drops
// it, and the second text starts with the character after it.
TEST_F(TextChains, SeparatorIsLeftOutWhenUnlinking)
{
    auto a = MakeText(CoordRect(0, 0, 60, 200), 1, QStringLiteral("ab"), &fLayer);
    auto b = MakeText(CoordRect(100, 0, 160, 200), 1, QStringLiteral("cde"), &fLayer);
    CQLText::LinkText(a.get(), b.get(), true);
    CQLText::UnlinkNextText(a.get(), true, 2);
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("ab"));
    EXPECT_EQ(b->GetTextStorage()->String(), QStringLiteral("cde"));
}

TEST_F(TextChains, CapitalisingAMiddleFrameChangesOnlyItsCharacters)
{
    auto a = MakeText(CoordRect(0, 0, 22, 400), 1, QString(), &fLayer);
    auto b = MakeText(CoordRect(100, 0, 122, 400), 1, QString(), &fLayer);
    auto c = MakeText(CoordRect(200, 0, 400, 400), 1, QString(), &fLayer);
    const QString chars = QStringLiteral("alpha beta\ngamma delta\nepsilon zeta");
    // The characters go in before the linking, while the other two texts are empty, so linking
    // moves nothing and the string simply flows through the frames.
    a->GetTextStorage()->Replace({0, 0}, AttributedString(chars, Attributes()));
    CQLText::LinkText(a.get(), b.get(), false);
    CQLText::LinkText(b.get(), c.get(), false);
    // The frames are 22 units high and take one line each, so the middle one shows the second line
    // together with its break. The checks below make sure that text lies on both sides of it.
    const TextRange middle = b->GetContainerCharRange();
    ASSERT_FALSE(middle.IsEmpty());
    ASSERT_LT(middle.End(), chars.size());
    const int before = fLayer.fInvalidations;
    b->Capitalize();
    const QString after = a->GetTextStorage()->String();
    // Changing the case keeps the length of this string, so the range measured before still marks
    // the same characters.
    EXPECT_EQ(after.left(middle.location), chars.left(middle.location));
    EXPECT_EQ(after.mid(middle.End()), chars.mid(middle.End()));
    EXPECT_EQ(after.mid(middle.location, middle.length), QStringLiteral("Gamma Delta\n"));
    EXPECT_GT(fLayer.fInvalidations, before);
    b->MakeUppercase();
    EXPECT_EQ(a->GetTextStorage()->String().mid(middle.location, middle.length),
        QStringLiteral("GAMMA DELTA\n"));
    b->MakeLowercase();
    // The original string is all lower case, so lowering the middle part restores it completely.
    EXPECT_EQ(a->GetTextStorage()->String(), chars);
}

TEST_F(TextChains, DeletingALinkedTextCutsItsNeighboursLinks)
{
    auto a = MakeText(CoordRect(0, 0, 60, 200), 1, QStringLiteral("abc"), &fLayer);
    auto b = MakeText(CoordRect(100, 0, 160, 200), 1, QString(), &fLayer);
    auto c = MakeText(CoordRect(200, 0, 260, 200), 1, QString(), &fLayer);
    CQLText::LinkText(a.get(), b.get(), false);
    CQLText::LinkText(b.get(), c.get(), false);
    // The neighbours hold plain pointers to the deleted text, which would dangle if its destructor
    // did not reset them. The chain is not closed over the gap: the last text falls back to its
    // own empty storage.
    b.reset();
    EXPECT_EQ(a->GetNextLinkedText(), nullptr);
    EXPECT_EQ(c->GetPreviousLinkedText(), nullptr);
    EXPECT_EQ(c->GetChainTextStorage(), c->GetTextStorage());
    EXPECT_TRUE(c->GetContainerCharRange().IsEmpty());
}

} // namespace
