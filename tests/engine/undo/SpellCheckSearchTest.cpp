/*
 * Checks the search for the next misspelt text across the layers of a document. The search starts
 * from the active layer or the text being edited, goes on through the other layers, and either
 * opens a text through the host or beeps. A scripted checker with three known words decides what
 * is misspelt, and a recording host keeps what the search asked of it.
 */
#include "engine/undo/SpellCheckSearch.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextSpelling.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "platform/services/ScriptedSpellChecker.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the user interface: it counts calls and keeps the last arguments, while fEdited
// lets a test choose which text is being edited.
class Host : public SpellCheckHost {
public:
    CQLText* EditedText() override { return fEdited; }
    void FinishCurrentTool() override { ++fFinished; }
    void ChangeTool(int tool, CQLText* shape) override
    {
        fTool = tool;
        fOpened = shape;
    }
    void CheckSpellingInEditor(CQLText* text) override { fChecked = text; }
    void Beep() override { ++fBeeps; }

    CQLText* fEdited = nullptr;
    CQLText* fOpened = nullptr;
    CQLText* fChecked = nullptr;
    int fFinished = 0;
    int fTool = 0;
    int fBeeps = 0;
};

class SpellCheckSearch : public ::testing::Test {
protected:
    SpellCheckSearch()
    {
        SpellChecker::SetShared(&fChecker);
        fUndo->setGroupsByEvent(false);
        fDocument.SetUndoManager(new CUndoManager(fUndo));
        fFirst = fDocument.AddNewLayer("One", false);
        fSecond = fDocument.AddNewLayer("Two", false);
        fThird = fDocument.AddNewLayer("Three", false);
        fDocument.SetActiveLayer(fFirst);
    }
    ~SpellCheckSearch() override
    {
        // The shared checker is a member of this fixture, so the global pointer is cleared before
        // the member is destroyed.
        SpellChecker::SetShared(nullptr);
        fUndo->removeAllActions();
        fDocument.Close();
    }
    CQLText* Add(Layer* layer, const QString& chars, float top = 0)
    {
        auto* text = new CQLText(CoordRect(top, 0, top + 200, 300), TextParams(), 1);
        if (!chars.isEmpty())
            text->GetTextStorage()->Replace({0, 0}, AttributedString(chars, TextAttributes()));
        layer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return text;
    }

    // Accepts just these three words, so strings such as "wrods" or "bda" count as misspelt.
    ScriptedSpellChecker fChecker {{"good", "words", "only"}};
    CDocument fDocument;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    Layer* fFirst;
    Layer* fSecond;
    Layer* fThird;
    Host fHost;
};

TEST_F(SpellCheckSearch, NoMisspellingBeepsOnceAfterEveryLayer)
{
    Add(fFirst, QStringLiteral("good words"));
    Add(fSecond, QStringLiteral("only good"));
    Add(fThird, QStringLiteral("words"));
    FindNextMisspelledText(&fDocument, &fHost);
    EXPECT_EQ(fHost.fBeeps, 1);
    EXPECT_EQ(fHost.fOpened, nullptr);
    // Two, two and one words on the three layers make 5 checks, so each word was looked at once
    // before the beep.
    EXPECT_EQ(fChecker.fChecks, 5);
}

TEST_F(SpellCheckSearch, AMisspellingOnAnotherLayerMakesItActiveUndoably)
{
    Add(fFirst, QStringLiteral("good words"));
    CQLText* bad = Add(fThird, QStringLiteral("good wrods"));
    FindNextMisspelledText(&fDocument, &fHost);
    EXPECT_EQ(fHost.fBeeps, 0);
    EXPECT_EQ(fDocument.GetActiveLayer(), fThird);
    EXPECT_EQ(fHost.fFinished, 1);
    EXPECT_EQ(fHost.fTool, 31);
    EXPECT_EQ(fHost.fOpened, bad);
    EXPECT_EQ(fHost.fChecked, bad);
    // Only the switch of the active layer from the first to the third is taken back here, which
    // shows that the search registered it as an undo step.
    fUndo->undo();
    EXPECT_EQ(fDocument.GetActiveLayer(), fFirst);
}

TEST_F(SpellCheckSearch, ChainsInChainOrderOnceAndGroupedOrLockedTextsSkipped)
{
    // The tail is added before its head, yet the list holds head and then tail, each once. The
    // locked text is left out.
    CQLText* tail = Add(fFirst, QString(), 300);
    CQLText* head = Add(fFirst, QStringLiteral("good words only"), 0);
    CQLText::LinkText(head, tail, false);
    CQLText* locked = Add(fFirst, QStringLiteral("bda"));
    locked->SetLocked(true);
    std::vector<CQLText*> list;
    CollectTextsForSpellCheck(fFirst, list);
    EXPECT_EQ(list, (std::vector<CQLText*> {head, tail}));
    auto* group = new CQLGroupShape();
    CQLText* member = Add(fFirst, QStringLiteral("bda"));
    fFirst->AddShape(group, member, Layer::kAddBehind, true);
    group->AddShape(member);
    list.clear();
    CollectTextsForSpellCheck(fFirst, list);
    // The extra text now belongs to the group, so the list still holds just the two linked frames.
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(SpellCheckSearch, TextsBeforeTheEditedOneAreNotCheckedAgain)
{
    CQLText* before = Add(fFirst, QStringLiteral("bda"));
    CQLText* edited = Add(fFirst, QStringLiteral("xyz"));
    CQLText* after = Add(fFirst, QStringLiteral("qqq"));
    fHost.fEdited = edited;
    FindNextMisspelledText(&fDocument, &fHost);
    // The first text is misspelt as well but comes before the edited one, so the search goes on to
    // the one after it.
    EXPECT_EQ(fHost.fOpened, after);
    // Editing the last text moves on to the next layer at once, and round to this one.
    fHost.fEdited = after;
    fHost.fOpened = nullptr;
    FindNextMisspelledText(&fDocument, &fHost);
    // The second and third layers hold no texts, so the search wraps to the first layer and stops
    // at its first misspelt text without a beep.
    EXPECT_EQ(fHost.fOpened, before);
    EXPECT_EQ(fHost.fBeeps, 0);
}

TEST_F(SpellCheckSearch, HasMisspellingLooksAtTheFramesOwnCharacters)
{
    CQLText* text = Add(fFirst, QStringLiteral("good wrods"));
    EXPECT_TRUE(HasMisspelling(text));
    CQLText* empty = Add(fFirst, QString());
    EXPECT_FALSE(HasMisspelling(empty));
    SpellChecker::SetShared(nullptr);
    // This text was reported as misspelt a moment ago. With no shared checker the answer is false.
    EXPECT_FALSE(HasMisspelling(text));
}

} // namespace
