/*
 * Checks the records and commands that change texts: fonts, case, alignment, spacing, visibility,
 * links between texts and the conversion of texts to outlines. The fixture joins a document, an
 * active layer and a recording undo manager. Font, link and delete tests perform records
 * themselves, while commands such as ApplyTextCase and CreateTextOutlines build and perform their
 * own. A linked chain keeps its characters in the first text's storage, so the link tests look at
 * storage, links and layer order together.
 */
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeFontFamilyUndoInfo.h"
#include "engine/undo/ChangeFontNameUndoInfo.h"
#include "engine/undo/ChangeFontSizeUndoInfo.h"
#include "engine/undo/ChangeTextUndoInfo.h"
#include "engine/undo/CreateTextOutlinesUndoInfo.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"
#include "engine/undo/LinkTextShapesUndoInfo.h"
#include "engine/undo/TextCommands.h"
#include "engine/undo/ToggleTextUndoInfo.h"
#include "engine/undo/UnlinkTextShapesUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "platform/text/FontMetrics.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TextAttributes Attrs(const QString& family, double size, bool bold = false)
{
    TextAttributes a;
    a.font = Font(family, size, bold);
    return a;
}

class TextUndoRecords : public ::testing::Test {
protected:
    TextUndoRecords()
    {
        fUndo->setGroupsByEvent(false);
        fLayer = fDocument.AddNewLayer("One", false);
        // ToggleTextUndoInfo is given only the document, so kActiveLayer needs a layer to be
        // active.
        fDocument.SetActiveLayer(fLayer);
        // The document owns its bridge.
        fDocument.SetUndoManager(fBridge);
    }
    ~TextUndoRecords() override
    {
        // Records point at the layer and may own shapes taken out of it, so they must go while the
        // document still has its layers.
        fUndo->removeAllActions();
        fDocument.Close();
    }
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }
    // Puts the characters in before the text joins the layer, then adds it in front, so the order
    // of calls is the order from back to front. kAddKeepSelection leaves selecting to the test.
    // With empty chars the storage stays empty and the attributes are not used.
    CQLText* AddText(Layer* layer, const QString& chars, const TextAttributes& a, uint8_t mode = 1)
    {
        auto* text = new CQLText(CoordRect(0, 0, 100, 200), TextParams(), mode);
        if (!chars.isEmpty())
            text->GetTextStorage()->Replace({0, 0}, AttributedString(chars, a));
        layer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return text;
    }
    // Keeps null entries, which FontRecordsPassOverShapesWithoutTheInterface relies on.
    static ShapeArray Array(std::initializer_list<CQLShape*> shapes)
    {
        ShapeArray a;
        for (CQLShape* s : shapes)
            a.Append(s);
        return a;
    }

    CDocument fDocument;
    Layer* fLayer;
    // Must stay above fBridge: members are initialised in the order of declaration, and fBridge is
    // built from this one.
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CUndoManager* fBridge = new CUndoManager(fUndo);
};

TEST_F(TextUndoRecords, FamilyOverThreeRunsUndoRestoresExactFonts)
{
    CQLText* text = AddText(fLayer, QStringLiteral("aaabbbccc"), Attrs("DejaVu Sans", 12));
    TextStorage* s = text->GetTextStorage();
    // Ranges are start and length: after these two calls characters 0 to 2 are plain Sans, 3 to 5
    // bold Sans and 6 to 8 Serif. Undo cannot get by with one remembered font.
    s->SetFont({3, 3}, Font(QStringLiteral("DejaVu Sans"), 12, true));
    s->SetFont({6, 3}, Font(QStringLiteral("DejaVu Serif"), 12));
    const auto before = text->GetFontRuns(nullptr);
    ASSERT_EQ(before.size(), 3u);

    auto* record = new ChangeFontFamilyUndoInfo(Array({text}), "Liberation Sans", fLayer);
    EXPECT_EQ(record->GetTitle(), nullptr);
    Perform(record);
    auto after = text->GetFontRuns(nullptr);
    // rfind at position 0 matches only a prefix, so a bold face such as "Liberation Sans Bold"
    // passes. The number of runs is left open, but the last must end at 9, the length of the text.
    for (const FontRun& run : after)
        EXPECT_EQ(run.fFontName.rfind("Liberation Sans", 0), 0u) << run.fFontName;
    EXPECT_EQ(after.back().fFirst + after.back().fLength, 9u);
    fUndo->undo();
    EXPECT_EQ(text->GetFontRuns(nullptr), before);
    fUndo->redo();
    EXPECT_EQ(text->GetFontRuns(nullptr), after);
}

TEST_F(TextUndoRecords, FaceAndSizeRecordsCoverTheWholeTextAndUndo)
{
    CQLText* text = AddText(fLayer, QStringLiteral("abcdef"), Attrs("DejaVu Sans", 9));
    text->GetTextStorage()->SetFont({3, 3}, Font(QStringLiteral("DejaVu Sans"), 14));
    Perform(new ChangeFontSizeUndoInfo(Array({text}), fLayer, 12));
    // Sizes 9 and 14 collapse into the single 12, so undo has to bring back two values where the
    // record set one.
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {12}));
    fUndo->undo();
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {9, 14}));
    fUndo->redo();
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {12}));

    const auto before = text->GetFontRuns(nullptr);
    Perform(new ChangeFontNameUndoInfo(Array({text}), "DejaVu Sans Bold", fLayer));
    const auto runs = text->GetFontRuns(nullptr);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (FontRun {"DejaVu Sans Bold", 0, 6}));
    fUndo->undo();
    EXPECT_EQ(text->GetFontRuns(nullptr), before);
}

TEST_F(TextUndoRecords, FontRecordsPassOverShapesWithoutTheInterface)
{
    Layer* other = fDocument.AddNewLayer("Two", false);
    CQLText* text = AddText(fLayer, QStringLiteral("ab"), Attrs("DejaVu Sans", 9));
    // A null slot stands for a shape that answers nothing.
    ShapeArray shapes = Array({nullptr, text});
    // The null comes first, so a record that stopped there would leave the text at 9. The layer
    // passed is not the text's own, which shows that the shapes come from the array.
    Perform(new ChangeFontSizeUndoInfo(shapes, other, 20));
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {20}));
    fUndo->undo();
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {9}));
}

TEST_F(TextUndoRecords, HidingActiveLayerTextDeselectsAndUndoDoesNotReselect)
{
    CQLText* text = AddText(fLayer, QStringLiteral("ab"), Attrs("DejaVu Sans", 9));
    fLayer->SelectShape(text, false);
    auto* record = new ToggleTextUndoInfo(&fDocument, ToggleTextUndoInfo::kActiveLayer);
    EXPECT_STREQ(record->GetTitle(), "Hide Text On Active Layer");
    Perform(record);
    EXPECT_TRUE(fLayer->IsTextHidden());
    EXPECT_FALSE(fLayer->IsInSelection(text));
    fUndo->undo();
    EXPECT_FALSE(fLayer->IsTextHidden());
    // Undo brings back the visibility alone; the selection that hiding removed stays lost.
    EXPECT_FALSE(fLayer->IsInSelection(text));
    fUndo->redo();
    EXPECT_TRUE(fLayer->IsTextHidden());
}

TEST_F(TextUndoRecords, HidingAllLayersUndoRestoresEachLayersOwnState)
{
    Layer* second = fDocument.AddNewLayer("Two", false);
    // Hidden in advance, so undo must go back to each layer's own saved state: showing every layer
    // would wrongly reveal this one.
    second->SetTextHidden(true);
    auto* record = new ToggleTextUndoInfo(&fDocument, ToggleTextUndoInfo::kAllLayers);
    EXPECT_STREQ(record->GetTitle(), "Hide Text");
    Perform(record);
    EXPECT_TRUE(fDocument.IsHideText());
    EXPECT_TRUE(fLayer->IsTextHidden());
    EXPECT_TRUE(second->IsTextHidden());
    fUndo->undo();
    EXPECT_FALSE(fDocument.IsHideText());
    EXPECT_FALSE(fLayer->IsTextHidden());
    EXPECT_TRUE(second->IsTextHidden());
    fUndo->redo();
    EXPECT_TRUE(fDocument.IsHideText());
    EXPECT_TRUE(fLayer->IsTextHidden() && second->IsTextHidden());
}

TEST_F(TextUndoRecords, TextCommandsRecordAndSwapBack)
{
    CQLText* a = AddText(fLayer, QStringLiteral("one two"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QStringLiteral("three"), Attrs("DejaVu Sans", 12));
    b->SetFlipFlags(1);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);

    // The command builds and performs its own record, so the title is read from the undo manager.
    // Mode 2 gives capitals.
    ApplyTextCase(fLayer, 2);
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("ONE TWO"));
    EXPECT_STREQ(fUndo->undoActionName().toUtf8().constData(), "Case");
    fUndo->undo();
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("one two"));
    EXPECT_EQ(b->GetTextStorage()->String(), QStringLiteral("three"));
    fUndo->redo();
    EXPECT_EQ(b->GetTextStorage()->String(), QStringLiteral("THREE"));
    fUndo->undo();

    // Mirror: each text gets its own flag back.
    ToggleFlipText(fLayer);
    // b was mirrored from the start and a was not. A mixed selection becomes wholly mirrored
    // instead of each text being flipped, so undo must turn a off and leave b on.
    EXPECT_TRUE(a->IsMirrored() && b->IsMirrored());
    fUndo->undo();
    EXPECT_FALSE(a->IsMirrored());
    EXPECT_TRUE(b->IsMirrored());

    ApplyTextHorizontalAlignment(fLayer, 1);
    EXPECT_EQ(a->GetHorizontalAlignment(), 1);
    fUndo->undo();
    EXPECT_EQ(a->GetHorizontalAlignment(), 0);

    ToggleUnderline(fLayer);
    EXPECT_EQ(a->GetTextStyle(4), 1);
    fUndo->undo();
    EXPECT_EQ(a->GetTextStyle(4), 0);
}

TEST_F(TextUndoRecords, CommandTitles)
{
    const struct {
        int16_t cmd;
        const char* title;
    } cases[] = {{-859, nullptr}, {-858, "Case"}, {-857, "Vertical Justification"},
        {-856, "Justification"}, {-855, "Spacing"}, {-854, "Underline"}, {-853, "Mirror"}};
    for (const auto& c : cases) {
        // Never performed and given no shapes: the command number alone decides the title, and
        // -859 has none.
        ChangeTextUndoInfo record(ShapeArray(), c.cmd, fLayer, nullptr);
        if (c.title)
            EXPECT_STREQ(record.GetTitle(), c.title);
        else
            EXPECT_EQ(record.GetTitle(), nullptr);
    }
}

TEST_F(TextUndoRecords, SpacingQuerySingleVersusMixed)
{
    CQLText* a = AddText(fLayer, QStringLiteral("a"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QStringLiteral("b"), Attrs("DejaVu Sans", 12));
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    int32_t value = 0;
    bool mixed = false;
    EXPECT_TRUE(QuerySelectedTextAttribute(fLayer, -855, &value, &mixed));
    // Both texts still have the spacing they were created with, which reads as -3, so the query
    // reports one value.
    EXPECT_EQ(value, -3);
    EXPECT_FALSE(mixed);
    bool enabled = false;
    EXPECT_TRUE(GetTextSpacingMenuState(fLayer, -3, &enabled));
    EXPECT_TRUE(enabled);
    b->SetLineSpacing(-1);
    EXPECT_TRUE(QuerySelectedTextAttribute(fLayer, -855, &value, &mixed));
    EXPECT_TRUE(mixed);
    // One text at -3 and one at -1 have no common value, so the state for -3 turns false although
    // a still has that spacing.
    EXPECT_FALSE(GetTextSpacingMenuState(fLayer, -3, &enabled));
}

TEST_F(TextUndoRecords, LockedOnlySelectionChangesNothing)
{
    CQLText* a = AddText(fLayer, QStringLiteral("a"), Attrs("DejaVu Sans", 12));
    a->SetLocked(true);
    fLayer->SelectShape(a, false);
    ApplyTextHorizontalAlignment(fLayer, 1);
    ToggleUnderline(fLayer);
    EXPECT_EQ(a->GetHorizontalAlignment(), 0);
    // A selection of locked texts does not count as no selection: with nothing selected the
    // commands would change the document's defaults, but here these stay at 0 too, and no record
    // is made.
    EXPECT_EQ(fDocument.GetTextParams().fHorizontalAlignment, 0);
    EXPECT_EQ(fDocument.GetTextParams().fUnderline, 0);
    EXPECT_FALSE(fUndo->canUndo());
}

class NoteCounter : public CQLPObserver {
public:
    // Counts whatever is delivered; which notification that is gets chosen when the observer is
    // registered.
    void ProcessNotification(const char*, void*, NotificationUserInfo*) override { ++count; }
    int count = 0;
};

TEST_F(TextUndoRecords, AlignCenterWithoutSelectionChangesTheDefaultOnce)
{
    NoteCounter notes;
    CQLPNotificationCenter::GetInstance()->AddObserver(
        &notes, "DefaultTextHAlignmentDidChange", nullptr);
    // With no text selected the command sets the document's default instead.
    ApplyTextHorizontalAlignment(fLayer, 1);
    ApplyTextHorizontalAlignment(fLayer, 1);
    // The notification centre outlives this test, so the observer on the stack must be taken off
    // before it goes.
    CQLPNotificationCenter::GetInstance()->RemoveObserver(&notes, nullptr, nullptr);
    // The second call finds the alignment already at 1 and posts nothing.
    EXPECT_EQ(notes.count, 1);
    EXPECT_EQ(fDocument.GetTextParams().fHorizontalAlignment, 1);
    bool enabled = false;
    EXPECT_TRUE(GetTextAlignmentMenuState(fLayer, 1, &enabled));
    EXPECT_TRUE(enabled);
    // Underline on, then off, in the defaults.
    ToggleUnderline(fLayer);
    EXPECT_EQ(fDocument.GetTextParams().fUnderline, 1);
    EXPECT_TRUE(GetUnderlineMenuState(fLayer, &enabled));
    ToggleUnderline(fLayer);
    EXPECT_EQ(fDocument.GetTextParams().fUnderline, 0);
}

TEST_F(TextUndoRecords, AClickGivesAnAutoSizeTextWhoseBaselinePassesThroughIt)
{
    TextParams params;
    params.fSize = 12;
    params.fFontName = "DejaVu Sans";
    // An empty rectangle stands for a click at v 100, h 50. The text is never added to a layer, so
    // the unique_ptr owns it.
    std::unique_ptr<CQLText> text(NewTextShapeInRect(CoordRect(100, 50, 100, 50), params, 1, 1));
    EXPECT_EQ(text->fFrameMode, 0);
    const FontMetrics m = FontMetrics::For(Font::SystemFont(12));
    // The first line starts 3 units below the top; its baseline lies an ascent lower.
    EXPECT_NEAR(text->GetShapePoint(0).v + 3 + m.ascent, 100, 1e-3);
    // The frame starts 3 units left of the click: 50 - 3 = 47. In the same way an ascent of 11
    // would put the top at 86, as 86 + 3 + 11 = 100.
    EXPECT_NEAR(text->GetShapePoint(0).h, 47, 1e-3);
    // A drag of 2 by 2 units still counts as a click and gives mode 0; the 100 by 100 one below
    // gives mode 1.
    std::unique_ptr<CQLText> drag(NewTextShapeInRect(CoordRect(0, 0, 2, 2), params, 1, 1));
    EXPECT_EQ(drag->fFrameMode, 0);
    std::unique_ptr<CQLText> box(NewTextShapeInRect(CoordRect(0, 0, 100, 100), params, 1, 1));
    EXPECT_EQ(box->fFrameMode, 1);
}

TEST_F(TextUndoRecords, LinkToAnExistingTextAndUndo)
{
    CQLText* a = AddText(fLayer, QStringLiteral("ab"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QStringLiteral("cde"), Attrs("DejaVu Sans", 12));
    // Set to something other than 0 so that linking has a value to reset and undo has one to
    // restore.
    b->SetVerticalAlignment(2);
    auto* record = new LinkTextShapesUndoInfo(fLayer, a, false, b);
    EXPECT_STREQ(record->GetTitle(), "Link");
    Perform(record);
    // Linking joins both texts in a's storage with a line break between them. Undo has to remove
    // that break as well and divide the characters where they were joined, into "ab" and "cde".
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("ab\ncde"));
    EXPECT_EQ(b->GetVerticalAlignment(), 0);
    fUndo->undo();
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("ab"));
    EXPECT_EQ(b->GetTextStorage()->String(), QStringLiteral("cde"));
    EXPECT_EQ(b->GetVerticalAlignment(), 2);
    EXPECT_EQ(a->GetNextLinkedText(), nullptr);
    fUndo->redo();
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("ab\ncde"));
    EXPECT_EQ(a->GetNextLinkedText(), b);
}

TEST_F(TextUndoRecords, LinkToACreatedTextUndoTakesItOut)
{
    CQLText* a = AddText(fLayer, QStringLiteral("ab"), Attrs("DejaVu Sans", 12));
    // Not in the layer yet; with the third argument true, performing the record adds it, and undo
    // takes it out again.
    auto* fresh = new CQLText(CoordRect(200, 0, 300, 200), TextParams(), 1);
    Perform(new LinkTextShapesUndoInfo(fLayer, a, true, fresh));
    EXPECT_EQ(fresh->GetSurfaceManager(), fLayer);
    EXPECT_EQ(a->GetNextLinkedText(), fresh);
    fUndo->undo();
    EXPECT_EQ(a->GetNextLinkedText(), nullptr);
    EXPECT_EQ(fLayer->GetLastShape(), a);
    fUndo->redo();
    EXPECT_EQ(a->GetNextLinkedText(), fresh);
    EXPECT_EQ(fLayer->GetLastShape(), fresh);
}

TEST_F(TextUndoRecords, UnlinkTheFirstOfThreeAndUndo)
{
    CQLText* a = AddText(fLayer, QStringLiteral("abc"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText* c = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText::LinkText(a, b, false);
    CQLText::LinkText(b, c, false);
    // Unlinking a takes both followers out of the layer, not just b, while the characters stay
    // with a.
    auto* record = new UnlinkTextShapesUndoInfo(fLayer, a);
    EXPECT_STREQ(record->GetTitle(), "Unlink");
    Perform(record);
    EXPECT_EQ(fLayer->GetFirstShape(), a);
    EXPECT_EQ(fLayer->GetLastShape(), a);
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("abc"));
    fUndo->undo();
    EXPECT_EQ(fLayer->GetLastShape(), c);
    EXPECT_EQ(a->GetNextLinkedText(), b);
    EXPECT_EQ(b->GetNextLinkedText(), c);
    // Back in the chain, c must read from a's storage again and not from one of its own.
    EXPECT_EQ(c->GetChainTextStorage(), a->GetTextStorage());
    fUndo->redo();
    EXPECT_EQ(a->GetNextLinkedText(), nullptr);
}

TEST_F(TextUndoRecords, UnlinkKeepsALockedFollowerInItsLayer)
{
    CQLText* a = AddText(fLayer, QStringLiteral("abc"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText* c = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText::LinkText(a, b, false);
    CQLText::LinkText(b, c, false);
    // The record leaves a locked text where it is, so only c goes out and b becomes the last
    // shape.
    b->SetLocked(true);
    Perform(new UnlinkTextShapesUndoInfo(fLayer, a));
    EXPECT_EQ(fLayer->GetLastShape(), b);
    // Dropping the record deletes only the text it took out.
    fUndo->removeAllActions();
    EXPECT_EQ(fLayer->GetLastShape(), b);
    EXPECT_EQ(b->GetNextLinkedText(), nullptr);
}

TEST_F(TextUndoRecords, DeletingTheMiddleOfThreeChainedTextsClosesTheChain)
{
    CQLText* a = AddText(fLayer, QStringLiteral("abc"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText* c = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText::LinkText(a, b, false);
    CQLText::LinkText(b, c, false);
    fLayer->SelectShape(b, false);
    Perform(new DeleteSelectionUndoInfo(fLayer));
    // a and c are joined directly while b is out, so the text can run on from one to the other.
    EXPECT_EQ(a->GetNextLinkedText(), c);
    EXPECT_EQ(c->GetPreviousLinkedText(), a);
    EXPECT_EQ(c->GetChainTextStorage(), a->GetTextStorage());
    fUndo->undo();
    EXPECT_EQ(a->GetNextLinkedText(), b);
    EXPECT_EQ(b->GetNextLinkedText(), c);
    EXPECT_EQ(c->GetPreviousLinkedText(), b);
    // Right links alone are not enough: characters flow through the layout manager's containers in
    // their order, so b's must return to index 1 and not be added at the end.
    EXPECT_EQ(a->GetLayoutManager()->TextContainers().size(), 3u);
    EXPECT_EQ(a->GetLayoutManager()->TextContainers()[1], b->GetTextContainer());
    fUndo->redo();
    EXPECT_EQ(a->GetNextLinkedText(), c);
}

TEST_F(TextUndoRecords, DeletingTheFirstOfTwoMovesTheCharactersOn)
{
    CQLText* a = AddText(fLayer, QStringLiteral("abc"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    CQLText::LinkText(a, b, false);
    fLayer->SelectShape(a, false);
    Perform(new DeleteSelectionUndoInfo(fLayer));
    EXPECT_EQ(b->GetPreviousLinkedText(), nullptr);
    // The characters lived in a, which is leaving, so they pass to b's own storage; undo takes
    // them back and leaves b's empty.
    EXPECT_EQ(b->GetTextStorage()->String(), QStringLiteral("abc"));
    fUndo->undo();
    EXPECT_EQ(a->GetNextLinkedText(), b);
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("abc"));
    EXPECT_EQ(b->GetTextStorage()->Length(), 0);
}

// The layer's top-level shapes from back to front, groups' members skipped.
std::vector<CQLShape*> TopLevel(Layer* layer)
{
    std::vector<CQLShape*> out;
    // Members stand in the same flat list as their group, so the owner is what tells them apart.
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
        if (!s->GetOwner())
            out.push_back(s);
    return out;
}

// Every list entry follows its predecessor and each group's members come right after it.
void ExpectListWellFormed(Layer* layer)
{
    // A failed ASSERT ends just this helper and not the calling test. prev stays null for an empty
    // list, where the last shape must be null too.
    CQLShape* prev = nullptr;
    for (CQLShape* s = layer->GetFirstShape(); s; prev = s, s = s->fNext) {
        ASSERT_EQ(s->fPrev, prev);
        if (auto* g = dynamic_cast<CQLGroupShape*>(s)) {
            CQLShape* m = s;
            // Steps one entry per member, so it fits groups whose members are not groups
            // themselves: a nested group's members would come in between.
            for (long i = 0; i < g->GetShapeCount(); ++i) {
                m = m->fNext;
                ASSERT_EQ(m, g->GetShape(i));
            }
        }
    }
    EXPECT_EQ(layer->GetLastShape(), prev);
}

TEST_F(TextUndoRecords, CreateOutlinesSkipsLockedTextsAndKeepsTheStackingOrder)
{
    auto* back = new CQLRectangle(CQLRectangle::kTypeId);
    fLayer->AddShape(back, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    CQLText* text = AddText(fLayer, QStringLiteral("Ab\nc"), Attrs("DejaVu Sans", 12));
    auto* rect = new CQLRectangle(CQLRectangle::kTypeId);
    fLayer->AddShape(rect, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    CQLText* locked = AddText(fLayer, QStringLiteral("xy"), Attrs("DejaVu Sans", 12));
    locked->SetLocked(true);
    fLayer->SelectShape(text, false);
    fLayer->SelectShape(rect, false);
    fLayer->SelectShape(locked, false);
    EXPECT_FALSE(CanCreateTextOutlines(fLayer)); // a rectangle is selected
    // The check above says no because of the rectangle, yet the command still runs: it passes over
    // the rectangle and the locked text and converts the one text it can.
    CreateTextOutlines(fLayer);
    EXPECT_EQ(fUndo->undoActionName(), QStringLiteral("Create Outlines"));
    const auto after = TopLevel(fLayer);
    // Four shapes before and four after: the group takes the text's place between back and rect.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], back);
    auto* group = dynamic_cast<CQLGroupShape*>(after[1]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetShapeCount(), 3); // the line break gives no shape
    EXPECT_EQ(after[2], rect);
    EXPECT_EQ(after[3], locked);
    ExpectListWellFormed(fLayer);
    EXPECT_EQ(text->GetSurfaceManager(), fLayer); // kept by the record, out of the list

    fUndo->undo();
    EXPECT_EQ(TopLevel(fLayer), (std::vector<CQLShape*> {back, text, rect, locked}));
    ExpectListWellFormed(fLayer);
    fUndo->redo();
    EXPECT_EQ(TopLevel(fLayer)[1], group);
    ExpectListWellFormed(fLayer);
}

TEST_F(TextUndoRecords, AdjacentTextsBecomeAdjacentGroupsInOrder)
{
    // Both texts are replaced, so a place remembered only through a neighbouring shape could be
    // lost when that neighbour goes too. The order must hold for the groups and again after undo.
    CQLText* a = AddText(fLayer, QStringLiteral("ab"), Attrs("DejaVu Sans", 12));
    CQLText* b = AddText(fLayer, QStringLiteral("cde"), Attrs("DejaVu Sans", 12));
    CQLText* empty = AddText(fLayer, QString(), Attrs("DejaVu Sans", 12));
    // Selected front first, so that the later text's group is made before the earlier's.
    fLayer->SelectShape(empty, false);
    fLayer->SelectShape(b, false);
    fLayer->SelectShape(a, false);
    ASSERT_TRUE(CanCreateTextOutlines(fLayer));
    CreateTextOutlines(fLayer);
    const auto after = TopLevel(fLayer);
    ASSERT_EQ(after.size(), 3u);
    auto* ga = dynamic_cast<CQLGroupShape*>(after[0]);
    auto* gb = dynamic_cast<CQLGroupShape*>(after[1]);
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(ga->GetShapeCount(), 2);
    EXPECT_EQ(gb->GetShapeCount(), 3);
    EXPECT_EQ(after[2], empty); // no glyphs: left as it is
    ExpectListWellFormed(fLayer);
    fUndo->undo();
    EXPECT_EQ(TopLevel(fLayer), (std::vector<CQLShape*> {a, b, empty}));
    ExpectListWellFormed(fLayer);
    fUndo->redo();
    ExpectListWellFormed(fLayer);
    // Deleting the record while undone frees the groups; while done, the texts (ASan).
    fUndo->undo();
}

} // namespace
