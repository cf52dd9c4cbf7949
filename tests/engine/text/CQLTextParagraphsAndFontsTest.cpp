/*
 * Checks paragraph and font handling on texts, the sizing of their frames and containers, and the
 * free functions that map codes and bridge fonts. A typical test styles ranges of the text storage
 * directly, calls a setter on the text, then reads the result back through a getter or the
 * storage. TextNotes records the names of the notifications posted while it exists, so it is
 * created after the setup whose notes should not count. Font and attribute conversions take their
 * change from the shared FontManager, where it has to be set before the convert call.
 */
#include "engine/text/TextTestSupport.h"

#include "engine/text/FontBridge.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "engine/text/QLTextStorageChangesTracker.h"
#include "engine/text/TextMappings.h"
#include "platform/text/FontAliases.h"
#include "platform/text/FontMetrics.h"

#include <gtest/gtest.h>

using namespace text_test;

namespace {

class TextParagraphs : public ::testing::Test {
protected:
    TestServices fServices;
    TestLayer fLayer;
};

const CoordRect kFrame {0, 0, 200, 400};

// A multiple of 0 stands for none set, which the line spacing getter reads as single, just like
// 1.0.
ParagraphStyle Style(TextAlignment alignment, double multiple = 0)
{
    ParagraphStyle s;
    s.alignment = alignment;
    s.lineHeightMultiple = multiple;
    return s;
}

// Counts the calls that bracket an edit, so a test can see whether a setter touched the storage
// and whether stop and start stay paired.
class CountingTracker : public QLTextStorageChangesTracker {
public:
    void stopTracking() override { ++stops; }
    void startTrcking() override { ++starts; }
    int stops = 0;
    int starts = 0;
};

TEST(TextMappings, CodesAndPlatformValues)
{
    EXPECT_EQ(TextAlignmentFromCode(-1), TextAlignment::Right);
    EXPECT_EQ(TextAlignmentFromCode(1), TextAlignment::Center);
    // -2 is what the getter answers for mixed alignments; turned back into a platform value it
    // falls to left.
    EXPECT_EQ(TextAlignmentFromCode(-2), TextAlignment::Left);
    // Justified and natural share code 0 with left, so a trip through the codes does not preserve
    // them.
    EXPECT_EQ(AlignmentCodeFromNSTextAlignment(TextAlignment::Justified), 0);
    EXPECT_EQ(AlignmentCodeFromNSTextAlignment(TextAlignment::Natural), 0);
    EXPECT_EQ(AlignmentCodeFromNSTextAlignment(TextAlignment::Right), -1);
    EXPECT_EQ(LineHeightMultipleFromCode(-2), 1.5);
    EXPECT_EQ(LineHeightMultipleFromCode(-1), 2.0);
    EXPECT_EQ(LineHeightMultipleFromCode(127), 0);
    // The comparison is exact: 1.5 gives -2, but 1.5000001 already gives 127, the code for a
    // multiple without a code of its own. In the other direction 127 yields 0, no multiple.
    const std::pair<double, int32_t> spacing[]
        = {{1.0, -3}, {0, -3}, {1.2, 127}, {1.5, -2}, {2.0, -1}, {1.5000001, 127}};
    for (const auto& [multiple, code] : spacing)
        EXPECT_EQ(LineSpacingCodeFromMultiple(multiple), code) << multiple;
}

TEST_F(TextParagraphs, MixedAlignmentAnswersMixedAndCentringPostsOnce)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("left\ncentre"), &fLayer);
    TextStorage* storage = text->GetTextStorage();
    // The line break belongs to the first paragraph: "left" plus the break covers 0 to 4, and
    // "centre" takes the six characters from 5.
    storage->SetParagraphStyle({0, 5}, Style(TextAlignment::Left));
    storage->SetParagraphStyle({5, 6}, Style(TextAlignment::Center));
    EXPECT_EQ(text->GetHorizontalAlignment(), -2);

    // The text owns the tracker once it is handed over; the raw pointer is kept just to read the
    // counters and is valid while the text holds on to it.
    CountingTracker* tracker = new CountingTracker;
    text->SetChangesTracker(std::unique_ptr<QLTextStorageChangesTracker>(tracker));
    TextNotes notes(text.get());
    text->SetHorizontalAlignment(1);
    // Repeating the same alignment must do nothing, which is why one note and one stop and start
    // pair are expected after two calls.
    text->SetHorizontalAlignment(1);
    EXPECT_EQ(text->GetHorizontalAlignment(), 1);
    EXPECT_EQ(text->fHAlignCode, 1);
    EXPECT_EQ(notes.names, std::vector<std::string> {"TextHorizontalAlignmentDidChange"});
    EXPECT_EQ(tracker->stops, 1);
    EXPECT_EQ(tracker->starts, 1);
}

TEST_F(TextParagraphs, LineSpacingReadsMultiplesAndSetsEveryParagraph)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("one\ntwo"), &fLayer);
    EXPECT_EQ(text->GetLineSpacing(), -3); // no paragraph style: single
    TextStorage* storage = text->GetTextStorage();
    storage->SetParagraphStyle({0, 4}, Style(TextAlignment::Left, 1.0));
    storage->SetParagraphStyle({4, 3}, Style(TextAlignment::Left, 1.2));
    // 128 means the paragraphs disagree, here 1.0 against 1.2. It differs from 127, where a single
    // multiple has no code.
    EXPECT_EQ(text->GetLineSpacing(), 128);
    storage->SetParagraphStyle({4, 3}, Style(TextAlignment::Center, 0));
    // 1.0 and 0 are different multiples but both map to -3, so the paragraphs count as agreeing.
    EXPECT_EQ(text->GetLineSpacing(), -3);

    TextNotes notes(text.get());
    // The spacing already reads as -3, so the setter returns without posting, even though one
    // paragraph stores 0 and the other 1.0.
    text->SetLineSpacing(-3);
    EXPECT_TRUE(notes.names.empty());
    text->SetLineSpacing(-1);
    EXPECT_EQ(text->GetLineSpacing(), -1);
    // Alignments are kept.
    EXPECT_EQ(storage->Attributed().AttributesAt(5).EffectiveParagraphStyle().alignment,
        TextAlignment::Center);
    EXPECT_EQ(notes.names, std::vector<std::string> {"TextSpacingDidChange"});

    CQLText empty(kFrame, TextParams(), 1);
    // With no paragraphs to ask, an empty text gives the same answers as a mixed one: 128 for
    // spacing and -2 for alignment.
    EXPECT_EQ(empty.GetLineSpacing(), 128);
    EXPECT_EQ(empty.GetHorizontalAlignment(), -2);
}

TEST_F(TextParagraphs, VerticalAlignmentLivesInTheFlagsAndStaysTopInAChain)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("abc"), &fLayer);
    TextNotes notes(text.get());
    text->SetVerticalAlignment(2);
    EXPECT_EQ(text->GetVerticalAlignment(), 2);
    // The alignment is kept from bit 10 of the flags: 2 << 10 is 0x0800. Setting 0 has to clear
    // those bits again.
    EXPECT_EQ(text->fFlags & CQLText::kVerticalAlignMask, 0x0800);
    text->SetVerticalAlignment(0);
    EXPECT_EQ(text->fFlags & CQLText::kVerticalAlignMask, 0);
    EXPECT_EQ(notes.names.size(), 2u);

    auto next = MakeText(kFrame, 1, {}, &fLayer);
    Chain(text.get(), next.get());
    notes.names.clear();
    // Once chained, neither the first text nor the follower accepts another vertical alignment,
    // and the refused calls post nothing.
    text->SetVerticalAlignment(1);
    next->SetVerticalAlignment(1);
    EXPECT_EQ(text->GetVerticalAlignment(), 0);
    EXPECT_EQ(next->GetVerticalAlignment(), 0);
    EXPECT_TRUE(notes.names.empty());
}

TEST_F(TextParagraphs, FontSizesAndRunsOverTheContainerRange)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("aaabbbccc"), &fLayer);
    TextStorage* storage = text->GetTextStorage();
    storage->SetFont({3, 3}, Font(QStringLiteral("DejaVu Sans"), 18, true));
    storage->SetFont({6, 3}, Font(QStringLiteral("Lucida Grande"), 9));
    std::vector<float> sizes;
    const std::vector<FontRun> runs = text->GetFontRuns(&sizes);
    ASSERT_EQ(runs.size(), 3u);
    // The run name carries the trait, so the bold font set by family and flag comes back as
    // "DejaVu Sans Bold". The sizes are parallel to the runs.
    EXPECT_EQ(runs[1], (FontRun {"DejaVu Sans Bold", 3, 3}));
    EXPECT_EQ(runs[2], (FontRun {"Lucida Grande", 6, 3}));
    EXPECT_EQ(sizes, (std::vector<float> {12, 18, 9}));

    TextNotes notes(text.get());
    // A factor of 1 and an empty list both count as no change, so neither posts a note.
    text->ScaleFontSizes(1);
    text->SetFontSizes({});
    EXPECT_TRUE(notes.names.empty());
    // A list shorter than the runs still reaches them all: the one size 20 is applied to the three
    // runs.
    text->SetFontSizes({20});
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {20, 20, 20}));
    // Names and traits stay.
    EXPECT_TRUE(storage->Attributed().AttributesAt(4).EffectiveFont().IsBold());
    EXPECT_EQ(storage->Attributed().AttributesAt(7).EffectiveFont().Family(),
        QStringLiteral("Lucida Grande"));
    text->ScaleFontSizes(0.5);
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {10, 10, 10}));
    EXPECT_EQ(
        notes.names, (std::vector<std::string> {"TextFontSizeDidChange", "TextFontSizeDidChange"}));
}

TEST_F(TextParagraphs, FacesAndFamiliesFollowTheGivenRunsPieceByPiece)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("aaaabbbb"), &fLayer);
    TextStorage* storage = text->GetTextStorage();
    storage->SetFont({4, 4}, Font(QStringLiteral("DejaVu Sans"), 10));
    TextNotes notes(text.get());
    // One given run across both text runs, a second from 6 on.
    text->SetFontFaces({{"DejaVu Sans Bold", 0, 6}, {"DejaVu Sans Italic", 6, 2}});
    // Held by reference, so the checks after SetFontFamilies see the storage as edited.
    const AttributedString& s = storage->Attributed();
    EXPECT_TRUE(s.AttributesAt(0).EffectiveFont().IsBold());
    EXPECT_EQ(s.AttributesAt(0).EffectiveFont().PointSize(), 12);
    EXPECT_TRUE(s.AttributesAt(5).EffectiveFont().IsBold());
    EXPECT_EQ(s.AttributesAt(5).EffectiveFont().PointSize(), 10);
    EXPECT_EQ(notes.names, std::vector<std::string> {"TextFontNameDidChange"});

    notes.names.clear();
    // Changing the family keeps the traits: the bold set through the face above is still there at
    // index 1.
    text->SetFontFamilies({{"Liberation Serif", 0, 8}});
    EXPECT_EQ(s.AttributesAt(7).EffectiveFont().Family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(s.AttributesAt(1).EffectiveFont().IsBold());
    // An unavailable family changes nothing and posts nothing.
    notes.names.clear();
    text->SetFontFamilies({{"No Such Family 7", 0, 8}});
    EXPECT_TRUE(notes.names.empty());
}

TEST_F(TextParagraphs, ConvertFontsPassesEachRunThroughThePendingChange)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("abcd"), &fLayer);
    text->GetTextStorage()->SetFont({2, 2}, Font(QStringLiteral("DejaVu Sans"), 30));
    TextNotes notes(text.get());
    text->ConvertFonts();
    EXPECT_TRUE(notes.names.empty()); // nothing pending
    FontChange change;
    change.kind = FontChange::Kind::Family;
    change.family = QStringLiteral("Liberation Mono");
    // The change waits in the shared manager until ConvertFonts applies it to each run in turn;
    // the family is replaced while the sizes 12 and 30 stay.
    FontManager::Shared().SetPendingChange(change);
    text->ConvertFonts();
    EXPECT_EQ(notes.names, std::vector<std::string> {"TextFontDidChange"});
    const AttributedString& s = text->GetTextStorage()->Attributed();
    EXPECT_EQ(s.AttributesAt(0).EffectiveFont(), Font(QStringLiteral("Liberation Mono"), 12));
    EXPECT_EQ(s.AttributesAt(3).EffectiveFont(), Font(QStringLiteral("Liberation Mono"), 30));
}

TEST_F(TextParagraphs, AttributeConversionsAndChangesReachTheFollowingTexts)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("colour me"), &fLayer);
    // The follower gets a layer of its own so that its invalidations can be counted apart from
    // those of the first text.
    TestLayer nextLayer;
    auto next = MakeText(kFrame, 1, {}, &nextLayer);
    Chain(text.get(), next.get());
    AttributesChange change;
    change.kind = AttributesChange::Kind::ForegroundColor;
    change.color = TextColor {0, 0.5, 0, 1};
    FontManager::Shared().SetPendingAttributesChange(change);
    TextNotes notes(text.get());
    text->ConvertAttributesWithFontManager();
    EXPECT_EQ(text->GetTextStorage()->Attributed().AttributesAt(8).foregroundColor,
        (TextColor {0, 0.5, 0, 1}));
    // Converting attributes posts no note, yet the follower's layer is invalidated, since its text
    // comes from the same storage.
    EXPECT_TRUE(notes.names.empty());
    EXPECT_EQ(nextLayer.fInvalidations, 1);
    text->SetLineSpacing(-2);
    EXPECT_EQ(nextLayer.fInvalidations, 2);
}

TEST_F(TextParagraphs, UnderlineStyleAndStyledTextRoundTrip)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("under"), &fLayer);
    EXPECT_EQ(text->GetTextStyle(4), 0);
    text->SetUnderline(true);
    EXPECT_EQ(text->GetTextStyle(4), 1);
    EXPECT_EQ(text->GetTextStyle(1), 0);
    // A snapshot taken with the underline on; removing the underline from the text afterwards must
    // not reach into it.
    std::unique_ptr<DataWrapper> saved = text->CopyStyledText();
    text->SetUnderline(false);
    EXPECT_EQ(text->GetTextStyle(4), 0);
    TextNotes notes(text.get());
    // The wrapper is lent, not given away: saved still owns it after the call.
    text->ReplaceStyledText(saved.get(), false);
    EXPECT_EQ(text->GetTextStyle(4), 1);
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("under"));
    EXPECT_EQ(notes.names, std::vector<std::string> {"TextFontDidChange"});
}

TEST_F(TextParagraphs, AutoSizeFramesGrowFromTheSideTheAlignmentKeeps)
{
    fLayer.fScale = 2;
    fLayer.fUnitsPerPoint = 0.5;
    const QString word = QStringLiteral("Quillon");
    const double width = FontMetrics::Width(Font(QStringLiteral("DejaVu Sans"), 12), word);
    // The width goes from points to view units, gains 6 for the margins and is divided by the
    // scale. A word 42 points wide would give 42 / 0.5 = 84, then 90, then a frame of 45.
    const double expected = (width / 0.5 + 6) / 2;
    // The explicit int16_t values are needed because the braced list takes its element type from
    // them.
    for (const int16_t code : {int16_t(0), int16_t(1), int16_t(-1)}) {
        auto text = MakeText(CoordRect(0, 100, 10, 110), 0, word, &fLayer);
        text->SetHorizontalAlignment(code);
        text->AdjustFrameToText(2);
        const CoordRect frame = text->GetUnrotatedFrame();
        EXPECT_NEAR(frame.right - frame.left, expected, 0.01) << code;
        // Code 0 keeps the left edge at 100, 1 keeps the centre at 105 and -1 keeps the right edge
        // at 110. For a width of 45 the left edges would be 100, 82.5 and 65.
        const double left = code == 0 ? 100
            : code == 1               ? 100 + (10 - expected) / 2
                                      : 110 - expected;
        EXPECT_NEAR(frame.left, left, 0.01) << code;
        EXPECT_EQ(frame.top, 0);
    }
    // An empty auto-size text keeps its frame and its container.
    auto empty = MakeText(CoordRect(0, 100, 10, 110), 0, {}, &fLayer);
    empty->AdjustFrameToText(2);
    EXPECT_EQ(empty->GetUnrotatedFrame(), CoordRect(0, 100, 10, 110));
    EXPECT_EQ(empty->GetTextContainer()->Size().width, TextContainer::kTextUnlimited);
}

TEST_F(TextParagraphs, FixedFramesSizeTheContainerInsideTheFrame)
{
    fLayer.fScale = 2;
    fLayer.fUnitsPerPoint = 0.5;
    auto text = MakeText(CoordRect(0, 0, 40, 100), 1, QStringLiteral("x"), &fLayer);
    // The pair comes back with the height first. The sums run opposite to the auto-size case:
    // frame times scale, less 6, times units per point, giving 37 and 97.
    const auto [height, width] = text->GetFrameSizeInView(2);
    EXPECT_DOUBLE_EQ(height, (2 * 40 - 6) * 0.5);
    EXPECT_DOUBLE_EQ(width, (2 * 100 - 6) * 0.5);
    EXPECT_EQ(text->GetTextContainer()->Size().width, width);
    EXPECT_EQ(text->GetTextContainer()->Size().height, TextContainer::kTextUnlimited);
    auto next = MakeText(CoordRect(0, 0, 40, 100), 1, {}, &fLayer);
    Chain(text.get(), next.get());
    // Alone, the text has a container of unlimited height; with a follower the height is bounded
    // by the frame, so the layout has a place to stop before the next text.
    EXPECT_EQ(text->GetTextContainer()->Size().height, height);
}

TEST(FontBridge, AvailabilityCountsAliasesAndStyleRunsReachTheEnd)
{
    EXPECT_TRUE(IsAvailableFontName("Lucida Grande"));
    EXPECT_TRUE(IsAvailableFontName("DejaVu Sans"));
    EXPECT_FALSE(IsAvailableFontName("No Such Family 7"));
    EXPECT_FALSE(IsAvailableFontName(""));
    // Read names are kept; an unknown one gives the system font.
    EXPECT_EQ(FontFromNameAndStyle("Lucida Grande", 3, 14),
        Font(QStringLiteral("Lucida Grande"), 14, true, true));
    EXPECT_EQ(FontFromNameAndStyle("No Such Family 7", 0, 9), Font::SystemFont(9));
    EXPECT_EQ(ResolveFontName("Lucida Grande", 0), "Lucida Grande");

    TextStorage storage(AttributedString(QStringLiteral("abcdef")));
    ApplyStyleRun(storage, 2, "DejaVu Sans", 10, 4, TextColor {0, 0, 1, 1});
    // Position 6 is the end of the six characters, so this run covers nothing and the size stays
    // 10, not 99. The run from 2 leaves index 1 without a font.
    ApplyStyleRun(storage, 6, "DejaVu Sans", 99, 0, TextColor {1, 0, 0, 1});
    EXPECT_FALSE(storage.Attributed().AttributesAt(1).font.has_value());
    EXPECT_EQ(storage.Attributed().AttributesAt(5).underlineStyle, 1);
    EXPECT_EQ(storage.Attributed().AttributesAt(5).EffectiveFont().PointSize(), 10);

    InsertTextBytes(storage, 0, "\x8E!", 2, 0); // Mac OS Roman é
    EXPECT_EQ(storage.String().left(2), QStringLiteral("é!"));
    // Encoding 1 reads the bytes as UTF-8, where 0 read Mac OS Roman. A position of 100 is past
    // the end and is taken as the end.
    InsertTextBytes(storage, 100, "\xC3\xA9", 2, 1);
    EXPECT_TRUE(storage.String().endsWith(QStringLiteral("é")));
    // 0xFF cannot occur in UTF-8, so it becomes the replacement character while the valid "a"
    // before it is kept.
    InsertTextBytes(storage, 0, "a\xFF", 2, 1);
    EXPECT_EQ(storage.String().left(2), QString::fromUtf16(u"a\uFFFD"));
    SetTextStorageAlignment(storage, -1);
    EXPECT_EQ(storage.Attributed().AttributesAt(3).EffectiveParagraphStyle().alignment,
        TextAlignment::Right);
}

TEST(FontBridge, FontManagerConversionsWriteBackOnlyChanges)
{
    std::string name = "DejaVu Sans";
    float size = 12;
    // Name and size are passed by reference and rewritten on a conversion. With nothing pending
    // the result is false, so this call relies on no change being left in the shared manager.
    EXPECT_FALSE(ConvertFontWithFontManager(name, size));
    EXPECT_TRUE(ConvertFontToFamily(name, size, "Liberation Sans"));
    EXPECT_EQ(name, "Liberation Sans");
    EXPECT_EQ(size, 12);
    FontChange change;
    change.kind = FontChange::Kind::Size;
    change.size = 30;
    FontManager::Shared().SetPendingChange(change);
    EXPECT_TRUE(ConvertFontWithFontManager(name, size));
    EXPECT_EQ(size, 30);
    // The pending size sits in the shared manager, which would outlive this test, so the shared
    // pointer is reset here.
    FontManager::SetShared(nullptr);
}

TEST_F(TextParagraphs, SelectionFontReachesTheFontManager)
{
    auto a = MakeText(kFrame, 1, QStringLiteral("ab"), &fLayer);
    auto b = MakeText(kFrame, 1, QStringLiteral("cd"), &fLayer, Attributes(12));
    // Both texts have the same font, so it is selected as single and the name and size passed
    // along are not used. They serve as the fallback for the empty list below, which also clears
    // the multiple flag.
    UpdateFontManagerFromShapes({a.get(), b.get()}, "Lucida Grande", 12);
    EXPECT_EQ(FontManager::Shared().SelectedFont(), Font(QStringLiteral("DejaVu Sans"), 12));
    EXPECT_FALSE(FontManager::Shared().IsMultiple());
    b->GetTextStorage()->SetFont({0, 2}, Font(QStringLiteral("DejaVu Sans"), 20));
    UpdateFontManagerFromShapes({a.get(), b.get()}, "Lucida Grande", 12);
    EXPECT_TRUE(FontManager::Shared().IsMultiple());
    UpdateFontManagerFromShapes({}, "Lucida Grande", 14);
    EXPECT_EQ(FontManager::Shared().SelectedFont(), Font(QStringLiteral("Lucida Grande"), 14));
    EXPECT_FALSE(FontManager::Shared().IsMultiple());
}

} // namespace
