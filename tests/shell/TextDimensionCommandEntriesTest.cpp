/*
 * Drives the text and dimension commands through the shared table of entries, by the same command
 * names and arguments a caller would send, with no window involved. The fixture installs the
 * entries, then gives the tests a document with one active layer. Tests add and select a shape,
 * run a command, and read the result both from the model and from the menu state query. They also
 * pass unknown names and null layers or documents, which must change nothing. The table is shared
 * by the process, so the fixture puts back its earlier contents at the end.
 */
#include "shell/TextDimensionCommandEntries.h"
#include "app/view/DocumentWindowServices.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/stream/PenModel.h"
#include "engine/text/CQLText.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

namespace {

class TextDimensionEntries : public ::testing::Test {
protected:
    // fSaved is copied in the initialiser list, before the body installs new entries; copied any
    // later, it would hold the test's own entries.
    TextDimensionEntries()
        : fSaved(Entries())
    {
        InstallTextDimensionCommandEntries();
        fLayer = fDocument.AddNewLayer("One", false);
        fDocument.SetActiveLayer(fLayer);
    }
    ~TextDimensionEntries() override
    {
        fDocument.Close();
        // The program's own entries stay for the journeys that follow in this process.
        Entries() = fSaved;
    }
    static DocumentCommandEntries& Entries() { return DocumentCommandEntries::shared(); }
    // Adds a text without selecting it, so a test must select it before running a command. The
    // empty range at 0 makes Replace an insertion into the still empty storage.
    CQLText* AddText(const QString& chars)
    {
        auto* text = new CQLText(CoordRect(0, 0, 100, 200), TextParams(), 1);
        TextAttributes a;
        a.font = Font(QStringLiteral("DejaVu Sans"), 12);
        text->GetTextStorage()->Replace({0, 0}, AttributedString(chars, a));
        fLayer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return text;
    }
    // The menu state of the query: {checked, enabled}.
    std::pair<bool, bool> State(const char* query, int argument = 0)
    {
        // Starts as false, so a query that leaves it untouched reads as disabled. A state other
        // than On counts as unchecked.
        bool enabled = false;
        const int state
            = Entries().textMenuState(fLayer, QString::fromLatin1(query), argument, &enabled);
        return {state == ControlState::On, enabled};
    }
    void Run(const char* command, int argument = 0)
    {
        Entries().textCommand(fLayer, QString::fromLatin1(command), argument);
    }
    bool Ask(const char* query) { return Entries().textQuery(fLayer, QString::fromLatin1(query)); }

    DocumentCommandEntries fSaved;
    CDocument fDocument;
    Layer* fLayer;
};

TEST_F(TextDimensionEntries, TextCommandsAndStatesReachTheSelectedText)
{
    DocumentCommandEntries& e = Entries();
    // The entries are callables that may be empty, so they are tested before the first call.
    ASSERT_TRUE(e.textCommand && e.textMenuState && e.textQuery);
    CQLText* text = AddText(QStringLiteral("abc"));
    fLayer->SelectShape(text, false);
    // Reads the first character only, which is enough as the command applies to the whole selected
    // text.
    const auto underlined = [text] {
        return text->GetTextStorage()->Attributed().AttributesAt(0).underlineStyle != 0;
    };

    EXPECT_EQ(State("GetUnderlineMenuState"), std::make_pair(false, true));
    Run("ToggleUnderline");
    EXPECT_TRUE(underlined());
    EXPECT_EQ(State("GetUnderlineMenuState"), std::make_pair(true, true));

    Run("ApplyTextHorizontalAlignment", 1);
    // The argument says which alignment item is asked about. After alignment 1 is applied, item 1
    // is checked and item 0 is not, but both stay enabled.
    EXPECT_EQ(State("GetTextAlignmentMenuState", 1), std::make_pair(true, true));
    EXPECT_EQ(State("GetTextAlignmentMenuState", 0), std::make_pair(false, true));
    Run("ApplyTextCase", 2);
    // Case 2 changes the stored characters themselves, from "abc" to "ABC", not just how they are
    // drawn.
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("ABC"));

    EXPECT_TRUE(Ask("SelectionHasText"));
    EXPECT_TRUE(Ask("CanCreateTextOutlines"));
    EXPECT_TRUE(Ask("HasTextShapes"));
    // Names the window never sends answer no and change nothing.
    Run("NoSuchCommand");
    EXPECT_FALSE(Ask("NoSuchQuery"));
    EXPECT_EQ(State("NoSuchState"), std::make_pair(false, false));
    EXPECT_TRUE(underlined());
    // Without a layer nothing is reached.
    e.textCommand(nullptr, QStringLiteral("ToggleUnderline"), 0);
    EXPECT_FALSE(e.textQuery(nullptr, QStringLiteral("SelectionHasText")));
}

// A line is selected instead of a text. The items must then be disabled, so only the second half
// of the state, enabled, is looked at.
TEST_F(TextDimensionEntries, ANonTextSelectionDisablesTheTextItems)
{
    PenModel pen;
    InitDefaultPenModel(&pen);
    const CoordPoint p(0, 0), q(50, 50);
    auto* line = new CQLLineShape(&p, &q, &pen, 0);
    fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
    fLayer->SelectShape(line, false);
    EXPECT_FALSE(State("GetUnderlineMenuState").second);
    EXPECT_FALSE(State("GetTextAlignmentMenuState", 0).second);
    EXPECT_FALSE(Ask("SelectionHasText"));
    EXPECT_FALSE(Ask("CanCreateTextOutlines"));
}

TEST_F(TextDimensionEntries, VisibilityAndClippedBoundsSwitches)
{
    DocumentCommandEntries& e = Entries();
    ASSERT_TRUE(e.toggleTextVisibility && e.isTextHidden && e.allLayersShowText && e.isTextShown);
    EXPECT_FALSE(e.isTextHidden(&fDocument, false));
    e.toggleTextVisibility(&fDocument, false);
    EXPECT_TRUE(e.isTextHidden(&fDocument, false));
    // Highlight Clipped Text is checked while the clipped bounds show.
    fDocument.SetHideClippedTextBounds(false);
    // The entry answers the reverse of the document's flag: hide false gives shown true.
    EXPECT_TRUE(e.isTextShown(&fDocument));
    fDocument.SetHideClippedTextBounds(true);
    EXPECT_FALSE(e.isTextShown(&fDocument));
    // A null document reads as not shown, and the toggle below must simply return.
    EXPECT_FALSE(e.isTextShown(nullptr));
    e.toggleTextVisibility(nullptr, false);
}

TEST_F(TextDimensionEntries, DimensionModeAndDefaultArrows)
{
    DocumentCommandEntries& e = Entries();
    ASSERT_TRUE(e.setDimensionModeType && e.setDimensionStartArrow && e.setDimensionEndArrow);
    e.setDimensionModeType(fLayer, 1);
    // The command is given a layer, but the value lands in the attributes of the document that
    // holds it.
    EXPECT_EQ(fDocument.fAttributes.fDimensionMode, 1);
    // Start and end get different values, 3 and 4, so swapped marks would be noticed.
    e.setDimensionStartArrow(fLayer, 3);
    e.setDimensionEndArrow(fLayer, 4);
    EXPECT_EQ(fDocument.fAttributes.fDimEndMark1, 3);
    EXPECT_EQ(fDocument.fAttributes.fDimEndMark2, 4);
    // A mode other than the current 1 is sent, so a write despite the null layer would show.
    e.setDimensionModeType(nullptr, 2);
    EXPECT_EQ(fDocument.fAttributes.fDimensionMode, 1);
}

} // namespace
