/*
 * Checks that installing the text services connects the editor factory, the font manager and the
 * document command entries to the engine, and that two of these entries act on a real document.
 * The fixture installs the services before a test touches them and again afterwards, since they
 * are shared by the whole process.
 */
#include "shell/TextServices.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLFontManager.h"
#include "app/view/QLTextEditorFactory.h"
#include "engine/actions/TextEditMode.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/text/CQLText.h"
#include "platform/services/SpellChecker.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

namespace {

class TextServices : public ::testing::Test {
protected:
    TextServices()
    {
        InstallTextServices();
        fLayer = fDocument.AddNewLayer("One", false);
        fDocument.SetActiveLayer(fLayer);
    }
    ~TextServices() override
    {
        // The document is closed before the services are installed anew, and the preferences are
        // reset because a test here changes a shared one.
        fDocument.Close();
        // The program's text services stay as the shell installs them, for the tests after.
        InstallTextServices();
        ResetPreferences();
    }
    // The new text's storage is empty, so replacing the range {0, 0} inserts the characters. The
    // shape is handed to the layer and isn't deleted here.
    CQLText* AddText(const QString& chars)
    {
        auto* text = new CQLText(CoordRect(0, 0, 100, 200), TextParams(), 1);
        TextAttributes a;
        a.font = Font(QStringLiteral("DejaVu Sans"), 12);
        text->GetTextStorage()->Replace({0, 0}, AttributedString(chars, a));
        fLayer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return text;
    }

    CDocument fDocument;
    Layer* fLayer;
};

TEST_F(TextServices, TheEditorFontManagerAndClippedBoundsPreferenceArePluggedIn)
{
    EXPECT_EQ(GetTextEditorFactory(), &QLTextEditorFactory::shared());
    EXPECT_NE(dynamic_cast<QLFontManager*>(&FontManager::Shared()), nullptr);
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    ASSERT_TRUE(entries.toggleHideClippedTextBounds);
    ASSERT_TRUE(entries.findNextMisspelledText);
    const bool before = fDocument.IsHideClippedTextBounds();
    entries.toggleHideClippedTextBounds(&fDocument);
    EXPECT_NE(fDocument.IsHideClippedTextBounds(), before);
    // The preference follows the document: a flag that was false is stored as 1.
    EXPECT_EQ(GetPreferences().GetHideClippedTextBounds(), before ? 0 : 1);
}

TEST_F(TextServices, FontPanelSizesAreCappedOnlyWhileATextIsTyped)
{
    CQLText* text = AddText(QStringLiteral("abc"));
    CQLText* typed = AddText(QStringLiteral("xyz"));
    fLayer->SelectShape(text, false);
    FontChange change;
    change.kind = FontChange::Kind::Size;
    change.size = 30000;
    FontManager::Shared().SetPendingChange(change);
    DocumentCommandEntries::shared().applyFontManagerChange(fLayer);
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {30000}));
    // The text marked as typed isn't the selected one, yet it brings the cap: the same 30000 now
    // gives the selected text 20000.
    typed->fEditing = 1;
    FontManager::Shared().SetPendingChange(change);
    DocumentCommandEntries::shared().applyFontManagerChange(fLayer);
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {20000}));
    typed->fEditing = 0;
    // The limit doesn't outlast the change.
    EXPECT_EQ(dynamic_cast<QLFontManager&>(FontManager::Shared()).fontSizeLimit(), 0);
}

} // namespace
