// One storage laid out across ordered containers: which container holds which characters,
// the last one taking the rest, relayout from the edited paragraph on, and the queries the
// text shape and its editor use.
#include <gtest/gtest.h>

#include "platform/text/FontMetrics.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <memory>

namespace {

TextAttributes Sans12()
{
    TextAttributes a;
    a.font = Font(QStringLiteral("DejaVu Sans"), 12);
    return a;
}

double LineHeight()
{
    return FontMetrics::For(*Sans12().font).LineHeight();
}

// Paragraphs "Line 0\n", "Line 1\n", ... of 7 characters each (the last without "\n").
QString Lines(int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("Line %1").arg(i % 10)
            + (i + 1 < count ? QStringLiteral("\n") : QString());
    return s;
}

struct Chain {
    explicit Chain(const QString& text, std::vector<GSize> sizes)
        : storage(AttributedString(text, Sans12()))
    {
        storage.AddLayoutManager(&manager);
        for (const GSize& size : sizes) {
            containers.push_back(std::make_unique<TextContainer>(size));
            containers.back()->SetLineFragmentPadding(0);
            manager.AddTextContainer(containers.back().get());
        }
    }
    TextRange Range(int i) { return manager.CharacterRange(containers[std::size_t(i)].get()); }

    TextStorage storage;
    LayoutManager manager;
    std::vector<std::unique_ptr<TextContainer>> containers;
};

} // namespace

TEST(LayoutManager, LinesGoToContainersByHeightAndTheLastTakesTheRest)
{
    const double h = LineHeight();
    Chain chain(Lines(10), {{400, 2.5 * h}, {400, 0.5 * h}, {400, 1.2 * h}, {400, h}});
    EXPECT_EQ(chain.Range(0), (TextRange {0, 14})); // two lines fit
    EXPECT_EQ(chain.Range(1), (TextRange {14, 0})); // too low for any line
    EXPECT_EQ(chain.Range(2), (TextRange {14, 7})); // one line
    EXPECT_EQ(chain.Range(3), (TextRange {21, 48})); // the rest, however low it is
    EXPECT_EQ(chain.manager.LineFragments(chain.containers[3].get()).size(), 7u);
    EXPECT_DOUBLE_EQ(chain.manager.UsedRect(chain.containers[3].get()).height, 7 * h);
    EXPECT_EQ(chain.manager.ContainerForCharacter(15), chain.containers[2].get());
    EXPECT_EQ(chain.manager.ContainerForCharacter(69), chain.containers[3].get());

    // Growing the first container pulls the lines back from the ones after it.
    chain.containers[0]->SetSize({400, 3.01 * h});
    EXPECT_EQ(chain.Range(0), (TextRange {0, 21}));
    EXPECT_EQ(chain.Range(2), (TextRange {21, 7}));
    EXPECT_EQ(chain.Range(3), (TextRange {28, 41}));
}

TEST(LayoutManager, ALineMovedOnIsLaidOutAtTheNextContainersWidth)
{
    const double h = LineHeight();
    const QString words = QStringLiteral("one two three four five six seven eight nine ten");
    Chain chain(words, {{60, h}, {1000, 10 * h}});
    const TextRange first = chain.Range(0);
    ASSERT_GT(first.length, 0);
    EXPECT_EQ(chain.Range(1), (TextRange {first.End(), words.size() - first.End()}));
    // The rest fits on one line of the wide container.
    const auto lines = chain.manager.LineFragments(chain.containers[1].get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0].usedRect.width, 60);
    EXPECT_DOUBLE_EQ(lines[0].rect.y, 0);
    EXPECT_LE(chain.manager.UsedRect(chain.containers[0].get()).width, 60);
}

TEST(LayoutManager, UnlimitedWidthDoesNotWrap)
{
    const QString text = QStringLiteral("a rather long line that would wrap in any real frame");
    Chain chain(text, {{TextContainer::kTextUnlimited, TextContainer::kTextUnlimited}});
    const GRect used = chain.manager.UsedRect(chain.containers[0].get());
    EXPECT_EQ(chain.manager.LineFragments(chain.containers[0].get()).size(), 1u);
    EXPECT_NEAR(used.width, FontMetrics::Width(*Sans12().font, text), 1e-6);
    EXPECT_DOUBLE_EQ(used.height, LineHeight());

    // A final line break adds an empty last line; an empty text uses nothing.
    chain.storage.ReplaceCharacters({text.size(), 0}, QStringLiteral("\n"));
    EXPECT_DOUBLE_EQ(chain.manager.UsedRect(chain.containers[0].get()).height, 2 * LineHeight());
    chain.storage.DeleteCharacters({0, chain.storage.Length()});
    EXPECT_EQ(chain.manager.UsedRect(chain.containers[0].get()), (GRect {}));
    EXPECT_EQ(chain.Range(0), (TextRange {0, 0}));
}

TEST(LayoutManager, AlignmentAndLineHeightMultiple)
{
    Chain chain(QStringLiteral("ab\ncd"), {{200, 1000}});
    chain.storage.SetParagraphStyle({0, 3}, ParagraphStyle {TextAlignment::Right, 0});
    chain.storage.SetParagraphStyle({3, 2}, ParagraphStyle {TextAlignment::Center, 2});
    const auto lines = chain.manager.LineFragments(chain.containers[0].get());
    ASSERT_EQ(lines.size(), 2u);
    const double h = LineHeight();
    EXPECT_NEAR(lines[0].usedRect.x + lines[0].usedRect.width, 200, 1e-6);
    EXPECT_NEAR(lines[1].usedRect.x + lines[1].usedRect.width / 2, 100, 0.01); // 1/64 steps
    EXPECT_DOUBLE_EQ(lines[1].rect.height, 2 * h);
    // The extra height of a double line lies above its glyphs.
    const FontMetrics m = FontMetrics::For(*Sans12().font);
    EXPECT_DOUBLE_EQ(lines[0].baseline, m.ascent);
    EXPECT_DOUBLE_EQ(lines[1].baseline, h + 2 * h - m.descent - m.leading);
}

TEST(LayoutManager, TypingRelaysOnlyTheEditedParagraph)
{
    const double h = LineHeight();
    Chain chain(Lines(200), {{300, 50.5 * h}, {300, 50.5 * h}, {300, 1e6}});
    chain.manager.EnsureLayoutAll();
    const std::size_t before = chain.manager.ParagraphLayoutsBuilt();
    EXPECT_EQ(before, 200u);

    chain.storage.ReplaceCharacters({70 * 7 + 3, 0}, QStringLiteral("x"));
    const TextRange second = chain.Range(1);
    chain.manager.EnsureLayoutAll();
    EXPECT_LE(chain.manager.ParagraphLayoutsBuilt() - before, 2u);
    EXPECT_EQ(second, (TextRange {350, 351}));
    EXPECT_EQ(chain.Range(2), (TextRange {701, 699}));

    // The same as laying the edited text out afresh.
    Chain fresh(chain.storage.String(), {{300, 50.5 * h}, {300, 50.5 * h}, {300, 1e6}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chain.Range(i), fresh.Range(i));
        EXPECT_EQ(chain.manager.UsedRect(chain.containers[std::size_t(i)].get()),
            fresh.manager.UsedRect(fresh.containers[std::size_t(i)].get()));
    }

    // A paragraph that grows by a line moves the ones after it without breaking their
    // lines again, except where they cross into another container.
    const std::size_t beforeGrowth = chain.manager.ParagraphLayoutsBuilt();
    chain.storage.ReplaceCharacters(
        {10 * 7 + 3, 0}, QStringLiteral(" and a good many more words that surely wrap the line"));
    chain.manager.EnsureLayoutAll();
    // The edited paragraph grows by two lines and pushes two paragraphs over each edge.
    EXPECT_EQ(chain.manager.LineFragments(chain.containers[0].get()).size(), 50u);
    EXPECT_EQ(chain.manager.ParagraphLayoutsBuilt() - beforeGrowth, 5u);
    Chain grown(chain.storage.String(), {{300, 50.5 * h}, {300, 50.5 * h}, {300, 1e6}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chain.Range(i), grown.Range(i));
        EXPECT_EQ(chain.manager.UsedRect(chain.containers[std::size_t(i)].get()),
            grown.manager.UsedRect(grown.containers[std::size_t(i)].get()));
        const auto a = chain.manager.GlyphRuns(chain.containers[std::size_t(i)].get());
        const auto b = grown.manager.GlyphRuns(grown.containers[std::size_t(i)].get());
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t r = 0; r < a.size(); ++r)
            EXPECT_EQ(a[r].run.positions, b[r].run.positions);
    }

    // Joining two paragraphs and splitting one keep the ranges right too.
    chain.storage.DeleteCharacters({6, 1});
    chain.storage.ReplaceCharacters({100, 0}, QStringLiteral("\n\n"));
    Chain again(chain.storage.String(), {{300, 50.5 * h}, {300, 50.5 * h}, {300, 1e6}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chain.Range(i), again.Range(i));
}

TEST(LayoutManager, ContainersMoveBetweenManagers)
{
    const double h = LineHeight();
    Chain first(Lines(4), {{400, h}, {400, h}});
    Chain second(QStringLiteral("other"), {{400, h}});
    EXPECT_EQ(first.Range(0), (TextRange {0, 7}));
    TextContainer* moved = first.containers[1].get();
    second.manager.AddTextContainer(moved);
    EXPECT_EQ(moved->GetLayoutManager(), &second.manager);
    EXPECT_EQ(first.manager.TextContainers().size(), 1u);
    // The first container is now the last of its manager and takes every line.
    EXPECT_EQ(first.Range(0), (TextRange {0, 27}));
    // In the second manager it comes after a container that holds all of "other".
    EXPECT_EQ(second.manager.CharacterRange(moved), (TextRange {5, 0}));
    // A destroyed container leaves its manager.
    first.containers[1].reset();
    EXPECT_EQ(second.manager.TextContainers().size(), 1u);
}

TEST(LayoutManager, NearestCharacterAndCaret)
{
    const double h = LineHeight();
    Chain chain(QStringLiteral("abc\ndef"), {{400, h}, {400, 10 * h}});
    TextContainer* second = chain.containers[1].get();
    double fraction = -1;
    // Left of the line, right of it, below it: clamped to the line's characters.
    EXPECT_EQ(chain.manager.CharacterIndexForPoint(second, {-10, h / 2}, &fraction), 4);
    EXPECT_DOUBLE_EQ(fraction, 0);
    EXPECT_EQ(chain.manager.CharacterIndexForPoint(second, {300, 5 * h}, &fraction), 6);
    // In the first container the line break is never the answer.
    EXPECT_EQ(chain.manager.CharacterIndexForPoint(chain.containers[0].get(), {300, 0}), 2);

    // The middle of 'e': half across it.
    const GRect e = chain.manager.BoundingRect({5, 1}, second);
    EXPECT_GT(e.width, 0);
    EXPECT_EQ(chain.manager.CharacterIndexForPoint(second, {e.MidX(), h / 2}, &fraction), 5);
    EXPECT_NEAR(fraction, 0.5, 1e-6);

    TextContainer* at = nullptr;
    const GRect caret = chain.manager.CaretRect(5, &at);
    EXPECT_EQ(at, second);
    EXPECT_DOUBLE_EQ(caret.x, e.x);
    EXPECT_DOUBLE_EQ(caret.height, h);
    EXPECT_EQ(chain.manager.CaretRect(7, &at).x, chain.manager.BoundingRect({4, 3}, second).MaxX());
}
