/*
 * Connects the engine's text hooks to the window side and gives the engine's spelling search its
 * hold on a document window. The install function sets the shared editor factory, font manager and
 * spell checker, then stores callbacks that run later. A find-next command builds a
 * WindowSpellCheckHost on the stack, and the search calls back through it to end editing, open the
 * text it found and start the check in that text's editor.
 */
#include "shell/TextServices.h"

#include "app/tools/ToolsControllerFactory.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLFontManager.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLTextEditorFactory.h"
#include "app/view/QLTextView.h"
#include "engine/actions/TextEditMode.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/text/CQLText.h"
#include "engine/text/FontBridge.h"
#include "engine/text/TextParams.h"
#include "engine/undo/SpellCheckSearch.h"
#include "engine/undo/TextCommands.h"
#include "engine/undo/TextUndoSupport.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/services/HunspellSpellChecker.h"

#include <QLocale>

#include <memory>
#include <vector>

namespace {

// The view controller of the window that shows the document, or null.
QLPDocumentViewController* ViewControllerOf(CDocument* document)
{
    PlatformDocumentController* documents = PlatformDocumentController::shared();
    if (!documents || !document)
        return nullptr;
    for (const auto& platform : documents->documents())
        for (const auto& window : platform->windowControllers())
            if (auto* controller = dynamic_cast<QLPDocumentWindowController*>(window.get()))
                if (QLPDocumentViewController* view = controller->documentViewController())
                    if (view->engineDocument() == document)
                        return view;
    return nullptr;
}

// The spelling search's view of the document's window.
class WindowSpellCheckHost : public SpellCheckHost {
public:
    // The view controller is looked up once, here, so a host serves a single search and must not
    // be kept while windows open or close.
    explicit WindowSpellCheckHost(CDocument* document)
        : fDocument(document)
        , fController(ViewControllerOf(document))
    {
    }

    CQLText* EditedText() override
    {
        for (Layer* l = fDocument->GetFirstLayer(); l; l = l->GetNext())
            for (CQLShape* s = l->GetFirstShape(); s; s = s->fNext)
                if (auto* text = dynamic_cast<CQLText*>(s); text && text->fEditing)
                    return text;
        return nullptr;
    }
    void FinishCurrentTool() override
    {
        // Editing ends before the tool does, and it ends even when the document has no window,
        // since only the tool needs the controller.
        if (CQLText* text = EditedText())
            ExitTextEditMode(text);
        if (DocumentToolsController* tools = fController ? fController->toolsController() : nullptr)
            tools->finishCurrentTool();
    }
    // The text tool is made current on the found text, which it opens where it lies.
    void ChangeTool(int, CQLText* activatingShape) override
    {
        if (!activatingShape || !fController)
            return;
        if (auto* tools = dynamic_cast<WindowToolsController*>(fController->toolsController())) {
            // The shape travels as an integer inside a QVariant, so the receiver must read it back
            // as quintptr before casting it to a pointer.
            const QVariantMap parameters {{QStringLiteral("activatingShape"),
                QVariant::fromValue(reinterpret_cast<quintptr>(activatingShape))}};
            tools->controller().changeTool(31, &parameters, true);
            // The tool change may already have opened the text; testing its flag avoids entering
            // edit mode a second time.
            if (activatingShape->fEditing)
                return;
        }
        EnterTextEditMode(activatingShape, fController->documentView(), false, nullptr, nullptr);
    }
    void CheckSpellingInEditor(CQLText* text) override
    {
        if (QLTextView* view = QLTextEditorFactory::editorOf(text))
            view->checkSpelling();
    }
    void Beep() override { AppKitServices::beeper().beep(); }

private:
    // Must not be null: EditedText follows it without a test, and the find-next entry returns
    // early for a null document.
    CDocument* fDocument;
    QLPDocumentViewController* fController;
};

// Passes on only the selected shapes that have a font interface. With no layer the list is empty,
// and without default text parameters the panel gets an empty font name and size 12.
void TellFontPanel(Layer* layer)
{
    std::vector<CQLShape*> shapes;
    if (layer)
        for (CQLShape* shape : layer->GetSelection())
            if (FontInterfaceOf(shape))
                shapes.push_back(shape);
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    const TextParams* defaults = document ? document->GetDefaultTextParams() : nullptr;
    UpdateFontManagerFromShapes(
        shapes, defaults ? defaults->fFontName : std::string(), defaults ? defaults->fSize : 12.0f);
}

} // namespace

void InstallTextServices()
{
    QLTextEditorFactory::install();
    FontManager::SetShared(std::make_unique<QLFontManager>());
    SetFontSelectionHook(TellFontPanel);
    SetHideClippedTextBoundsPreference(
        [](bool hide) { GetPreferences().SetHideClippedTextBounds(hide ? 1 : 0); });

    // Hunspell over the folder QUILLON_DICTIONARIES names, else the system's.
    static std::unique_ptr<HunspellSpellChecker> checker;
    const QString folder = qEnvironmentVariableIsSet("QUILLON_DICTIONARIES")
        ? qEnvironmentVariable("QUILLON_DICTIONARIES")
        : HunspellSpellChecker::DefaultFolder();
    checker = HunspellSpellChecker::Create(folder, QLocale::system().name());
    if (!checker)
        checker = HunspellSpellChecker::Create(folder);
    // The shared checker is a bare pointer, so the static above has to keep the object alive after
    // this function returns. It is null when neither the system locale, such as en_US, nor the
    // call without a language yields a checker.
    SpellChecker::SetShared(checker.get());

    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    entries.toggleHideClippedTextBounds = ToggleHideClippedTextBounds;
    entries.findNextMisspelledText = [](CDocument* document) {
        if (!document)
            return;
        WindowSpellCheckHost host(document);
        FindNextMisspelledText(document, &host);
    };
    // The font panel may push sizes up to the cap only while a text is typed.
    entries.applyFontManagerChange = [](Layer* layer) {
        auto* fonts = dynamic_cast<QLFontManager*>(&FontManager::Shared());
        const double saved = fonts ? fonts->fontSizeLimit() : 0;
        if (fonts)
            fonts->setFontSizeLimit(
                IsEditingText(layer) ? QLFontManager::defaultFontSizeLimit() : 0);
        // The limit has to be in place during this call and the saved one back after it, so that
        // the typing limit does not leak into later changes.
        ApplyFontManagerChange(layer);
        if (fonts)
            fonts->setFontSizeLimit(saved);
    };
}
