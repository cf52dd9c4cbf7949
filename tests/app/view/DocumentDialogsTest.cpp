/*
 * Runs document commands by their action names with fake dialogs in place of the real ones, and
 * checks what reaches the document, the tools and the guides. A test registers a factory for a
 * dialog's identifier, queues the modal response and then performs the action; the command creates
 * the fake, runs it and reads its answer. The response has to be queued before the action, because
 * the dialog is run inside that call.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/DocumentDialogs.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLPGuideManager.h"
#include "platform/appkit/ActionSender.h"

#include <QImageReader>

using namespace view_test;

namespace {

// Records tool changes instead of making them. Both ways of changing tool log the id, but
// parameters are kept just for the one that carries them.
class ParameterTools : public DocumentToolsController {
public:
    void setToolsView(QLDocumentScreenView*) override { }
    void setupDefaultTool() override { }
    void recreateCurrentTool() override { }
    void finishCurrentTool() override { }
    void changeTool(int id) override { fLog << QString::number(id); }
    void changeToolForKeyCode(uint16_t) override { }
    void changeToolWithParameters(int id, const QVariantMap& parameters) override
    {
        fLog << QString::number(id);
        fParameters = parameters;
    }
    QStringList fLog;
    QVariantMap fParameters;
};

class FakeRotation : public QLRotationDialog {
public:
    QWidget* window() override { return &fWindow; }
    void createWindowControllerWith(StdFrame* frame) override { fFrame = frame; }
    RotSettings getRotSetting() const override { return fSettings; }
    QWidget fWindow;
    StdFrame* fFrame = nullptr;
    RotSettings fSettings;
};

// What the drawing-size dialog answers beyond what it was shown.
struct SizeScript {
    // Left empty, the dialog hands back the order it was shown, which stands for a user who did
    // not touch it.
    std::optional<bool> order;
    std::optional<DocumentPrintInfo> info;
};

class FakeDrawingSize : public QLDrawingSizeDialog {
public:
    explicit FakeDrawingSize(const SizeScript* script)
        : fScript(script)
    {
    }
    QWidget* window() override { return &fWindow; }
    // Stores what the command shows, so that the getters return it unchanged unless the script
    // says otherwise. This is how a test gets an OK with no difference in it.
    void initWith(
        int across, int down, const QLPrintSettings& settings, const DocumentPrintInfo&) override
    {
        fWidth = across;
        fHeight = down;
        fSettings = settings;
    }
    std::optional<int> pageWidth() const override { return fWidth; }
    std::optional<int> pageHeight() const override { return fHeight; }
    QLPrintSettings printSettings() const override
    {
        QLPrintSettings s = fSettings;
        if (fScript->order)
            s.horisontalOrder = *fScript->order;
        return s;
    }
    std::optional<DocumentPrintInfo> printInfo() const override { return fScript->info; }
    const SizeScript* fScript;
    QWidget fWindow;
    std::optional<int> fWidth;
    std::optional<int> fHeight;
    QLPrintSettings fSettings;
};

// Answers with the colours it was given except for the usage mask and the guide colour, which the
// test then looks for in the document and in the guide view.
class FakeColors : public QLInterfaceColorsDialog {
public:
    QWidget* window() override { return &fWindow; }
    void initWith(const InterfaceColorsAnswer& current) override
    {
        fAnswer = current;
        fAnswer.colorUsageMask = 4;
        fAnswer.guidesColor = QColor::fromRgbF(0, 1, 0);
    }
    InterfaceColorsAnswer answer() const override { return fAnswer; }
    QWidget fWindow;
    InterfaceColorsAnswer fAnswer;
};

class DocumentDialogsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Has to be in place before OpenWindow, since the window's controller gets its tools from
        // this factory. The returned unique_ptr owns them; fTools merely observes and must not be
        // used once they are gone.
        DocumentToolsController::setFactory([this](QLPDocumentViewController*) {
            auto tools = std::make_unique<ParameterTools>();
            fTools = tools.get();
            return tools;
        });
        fController = OpenWindow();
        // Starts each test with an unedited document, whatever opening the window did to the
        // change count.
        Document()->updateChangeCount(ChangeCleared);
    }
    void TearDown() override
    {
        // The windows go first, and the factory, which holds a pointer to this fixture, is removed
        // after them.
        WindowFixture::TearDown();
        DocumentToolsController::setFactory(nullptr);
    }
    // The set-up function runs for each dialog created, not once at registration, so a test can
    // change what it captured by reference between two actions.
    template <typename T> void Register(const QString& id, std::function<void(T*)> setUp)
    {
        fRegistry.registerFactory(id, [setUp] {
            auto* dialog = new T();
            setUp(dialog);
            return dialog;
        });
    }
    bool Perform(const char* action)
    {
        return fController->tryToPerform(QString::fromLatin1(action), ActionSender());
    }

    ParameterTools* fTools = nullptr;
    QLPDocumentViewController* fController = nullptr;
};

} // namespace

TEST_F(DocumentDialogsTest, RotationAboutAPointGoesToTheRotateTool)
{
    // Read back below as angle 30, about 3, and a point with V 12 and H -4. With about at 3 the
    // command starts tool 5 with these values and leaves rotateSelection uncalled.
    RotSettings asked {30, 3, 12, -4};
    Register<FakeRotation>(
        QLRotationDialog::kIdentifier, [&](FakeRotation* d) { d->fSettings = asked; });
    int rotated = 0;
    DocumentCommandEntries::shared().rotateSelection
        = [&](Layer*, const RotSettings&) { ++rotated; };
    fModal.queueResponse(ModalResponse::OK);
    Perform("doRotateOptions:");
    EXPECT_EQ(fTools->fLog, QStringList {"5"});
    EXPECT_EQ(fTools->fParameters.value("fabout").toInt(), 3);
    EXPECT_EQ(fTools->fParameters.value("angle").toDouble(), 30);
    EXPECT_EQ(fTools->fParameters.value("pointV").toDouble(), 12);
    EXPECT_EQ(fTools->fParameters.value("pointH").toDouble(), -4);
    EXPECT_EQ(rotated, 0);

    // About the centre the selection turns at once; a cancel does nothing.
    asked.about = 1;
    fModal.queueResponse(ModalResponse::OK);
    Perform("doRotateOptions:");
    EXPECT_EQ(rotated, 1);
    fModal.queueResponse(ModalResponse::Cancel);
    Perform("doRotateOptions:");
    EXPECT_EQ(rotated, 1);
    EXPECT_EQ(fTools->fLog.size(), 1);
    // The entries are shared and the lambda refers to the local counter, so it must not outlive
    // this test.
    DocumentCommandEntries::shared().rotateSelection = nullptr;
}

TEST_F(DocumentDialogsTest, DrawingSizeChangesOnlyWhatDiffers)
{
    SizeScript script;
    DocumentPrintInfo info;
    info.printSettings = QVariantMap {{QStringLiteral("marker"), 1}};
    script.info = info;
    fRegistry.registerFactory(
        QLDrawingSizeDialog::kIdentifier, [&script] { return new FakeDrawingSize(&script); });
    UndoManager& undo = *Document()->undoManager();
    fModal.queueResponse(ModalResponse::OK);
    Perform("onDrawingSize:");
    // Size and order came back as shown, so there is nothing to undo, yet the new print info is
    // stored all the same.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(Document()->printInfo().printSettings.value("marker").toInt(), 1);

    const bool currentOrder = Document()->cDocument()->printSettings().horisontalOrder;
    script.order = !currentOrder;
    // Without print info in the answer, the flipped order is the one difference left, and that
    // change can be undone.
    script.info.reset();
    fModal.queueResponse(ModalResponse::OK);
    Perform("onDrawingSize:");
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(Document()->cDocument()->printSettings().horisontalOrder, !currentOrder);
}

TEST_F(DocumentDialogsTest, InterfaceColoursApplyWithoutUndoAndRecolourTheGuides)
{
    fRegistry.registerFactory(
        QLInterfaceColorsDialog::kIdentifier, [] { return new FakeColors(); });
    QLPGuideManager* guides = fController->guideManager();
    guides->setShowGuides(true);
    guides->cGuideManager().appendGuideAt(200, true);
    // Gives the guide a view before the dialog runs, so the check below is on a guide that already
    // exists and has to take the new colour.
    guides->rebuildGuideViews();
    // Clears any edit made by adding the guide; the final check then tells whether the dialog
    // alone marked the document as edited.
    Document()->updateChangeCount(ChangeCleared);
    fModal.queueResponse(ModalResponse::OK);
    Perform("interfaceColors:");
    CDocument* doc = fController->engineDocument();
    EXPECT_EQ(doc->GetInterfaceColorFlags(), 4);
    ASSERT_EQ(guides->guideViews().size(), 1);
    EXPECT_EQ(guides->guideViews()[0]->color(), QColor::fromRgbF(0, 1, 0));
    EXPECT_FALSE(Document()->undoManager()->canUndo());
    EXPECT_FALSE(Document()->isDocumentEdited());
}

TEST_F(DocumentDialogsTest, MissingDialogsDoNothingAndImportOffersReadableTypes)
{
    // With no factory registered for these dialogs, the action still counts as handled, but no
    // modal run is started.
    for (const char* action :
        {"onDocConfig:", "onEditObjectInfo:", "doRotateOptions:", "onDrawingSize:",
            "interfaceColors:", "expandContract:", "move:", "setCustomAngleSnap:"})
        EXPECT_TRUE(Perform(action)) << action;
    EXPECT_TRUE(fModal.runs().empty());

    // An empty answer means that no file was picked. The request is still recorded, so the panel's
    // options can be checked without importing anything.
    fFiles.answerOpen({});
    Perform("onImportImage:");
    ASSERT_EQ(fFiles.openRequests().size(), 1u);
    const OpenPanelOptions& asked = fFiles.openRequests().front();
    EXPECT_FALSE(asked.allowsMultipleSelection);
    EXPECT_FALSE(asked.canChooseDirectories);
    EXPECT_TRUE(asked.allowedFileTypes.contains(QStringLiteral("png")));
    // Equal counts tie the offered types to the formats Qt can read, so the list follows the
    // installed image plugins and is not fixed here.
    EXPECT_EQ(asked.allowedFileTypes.size(), QImageReader::supportedImageFormats().size());
}
