// Editing brackets of a text storage: one processing per bracket, layout managers told
// before observers, and edits made by observers processed afterwards.
#include <gtest/gtest.h>

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

// Each test builds its own TextStorage, edits it and reads back what the storage reports or what
// its helpers now hold. An edit changes the text at once, but processing waits for the outermost
// EndEditing, or follows directly when no bracket is open. Processing brings the layout managers
// up to date and then calls the observers, which may edit again. The last two tests cover how one
// style is settled for a paragraph and how storage, manager and container let go of each other,
// whichever dies first.
TEST(TextStorage, EditsInsideABracketAreProcessedOnceAtTheOutermostEnd)
{
    TextStorage storage(AttributedString(QStringLiteral("hello world")));
    std::vector<std::pair<TextRange, qsizetype>> seen;
    storage.AddObserver(
        [&](TextStorage& s) { seen.emplace_back(s.EditedRange(), s.ChangeInLength()); });

    // Opened twice, so that the first EndEditing below closes only the inner bracket and must stay
    // silent.
    storage.BeginEditing();
    storage.BeginEditing();
    // Five characters become two, so the length goes from 11 to 8, a change of -3.
    storage.ReplaceCharacters({0, 5}, QStringLiteral("HI")); // "HI world"
    storage.EndEditing();
    EXPECT_TRUE(seen.empty());
    // Offsets count in the text as already edited: 8 is the end of "HI world", not a place in
    // "hello world". The change is now -3 + 1 = -2.
    storage.ReplaceCharacters({8, 0}, QStringLiteral("!")); // "HI world!"
    storage.SetUnderlineStyle({3, 2}, 1);
    storage.EndEditing();
    ASSERT_EQ(seen.size(), 1u);
    // One range spans both edits: {0, 2} for "HI" and {8, 1} for "!" join to {0, 9}, untouched
    // middle included.
    EXPECT_EQ(seen[0].first, (TextRange {0, 9}));
    EXPECT_EQ(seen[0].second, -2);
    EXPECT_EQ(
        storage.EditedMask(), TextStorage::kEditedCharacters | TextStorage::kEditedAttributes);

    // Outside a bracket each edit is processed at once; an unmatched end does nothing.
    storage.EndEditing();
    // Reaching two calls here shows that the stray end neither ran a processing nor left the count
    // of open brackets off balance.
    storage.SetForegroundColor({0, 1}, TextColor {0, 0, 1, 1});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, (TextRange {0, 1}));
    EXPECT_EQ(storage.EditedMask(), unsigned(TextStorage::kEditedAttributes));
}

TEST(TextStorage, ObserversRunAfterLayoutAndMayEditAgain)
{
    TextStorage storage(AttributedString(QStringLiteral("abc")));
    LayoutManager manager;
    TextContainer container;
    manager.AddTextContainer(&container);
    storage.AddLayoutManager(&manager);

    int calls = 0;
    TextRange laidOut;
    TextStorage::ObserverId id = 0;
    id = storage.AddObserver([&](TextStorage& s) {
        ++calls;
        // The layout manager already knows the new text.
        laidOut = manager.CharacterRange(&container);
        // Only the first call edits; without this check each edit would call the observer again
        // without end.
        if (calls == 1)
            s.ReplaceCharacters({s.Length(), 0}, QStringLiteral("!"));
    });
    storage.ReplaceCharacters({3, 0}, QStringLiteral("d"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(storage.String(), QStringLiteral("abcd!"));
    // The second call overwrote the first one's value, so this is the range after "!" was added.
    EXPECT_EQ(laidOut, (TextRange {0, 5}));

    storage.RemoveObserver(id);
    storage.DeleteCharacters({0, 1});
    EXPECT_EQ(calls, 2);
    // Removing the observer leaves the layout manager attached: five characters less one.
    EXPECT_EQ(manager.CharacterRange(&container), (TextRange {0, 4}));
}

TEST(TextStorage, EditedParagraphsGetOneParagraphStyle)
{
    // The paragraphs are offsets 0 to 3, line break included, and 4 to 6.
    TextStorage storage(AttributedString(QStringLiteral("one\ntwo")));
    storage.SetParagraphStyle({5, 1}, ParagraphStyle {TextAlignment::Center, 0});
    // "two" starts without a style, so the fixed paragraph has none.
    EXPECT_EQ(storage.Attributed().AttributesAt(5).paragraphStyle, std::nullopt);
    // Offset 4 is the first character of "two", so its style spreads over the paragraph and
    // reaches offset 6, which was never set directly.
    storage.SetParagraphStyle({4, 1}, ParagraphStyle {TextAlignment::Center, 0});
    EXPECT_EQ(storage.Attributed().AttributesAt(6).paragraphStyle,
        (ParagraphStyle {TextAlignment::Center, 0}));
    EXPECT_EQ(storage.Attributed().AttributesAt(0).paragraphStyle, std::nullopt);
}

TEST(TextStorage, ManagersAndStorageDetachWhenDestroyed)
{
    // Held by pointers so that the test picks the order of destruction; the container outlives
    // both.
    auto storage = std::make_unique<TextStorage>(AttributedString(QStringLiteral("x")));
    auto manager = std::make_unique<LayoutManager>();
    TextContainer container;
    manager->AddTextContainer(&container);
    storage->AddLayoutManager(manager.get());
    EXPECT_EQ(manager->GetTextStorage(), storage.get());
    storage.reset();
    EXPECT_EQ(manager->GetTextStorage(), nullptr);
    EXPECT_EQ(manager->CharacterRange(&container), (TextRange {}));

    TextStorage other(AttributedString(QStringLiteral("y")));
    other.AddLayoutManager(manager.get());
    // The reverse order: the manager dies first, and both the storage's list and the container's
    // back pointer must drop it.
    manager.reset();
    EXPECT_TRUE(other.LayoutManagers().empty());
    EXPECT_EQ(container.GetLayoutManager(), nullptr);
}
