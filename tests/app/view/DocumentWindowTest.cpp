/*
 * Tests document windows from the naming of untitled documents to placement, titles, toolbars,
 * menus, printing, reverting and tool commands. The fixture swaps in a fake tools controller and
 * its own controller registry, makes documents with or without a window, and closes them in
 * TearDown. Tests mostly send commands by action name to a view controller or document and then
 * read the result from widgets, the engine's document, recorded alerts or the fakes. Services and
 * factories are set before a window is made, because the window picks them up while it is being
 * built.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/DocumentDialogs.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLPToolbarItem.h"
#include "app/view/QLTool.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformDocumentPrintOperation.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/ScriptedEventSource.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace view_test;

namespace {

// Records the tool changes the commands ask for.
class FakeToolsController : public DocumentToolsController {
public:
    // Requests that choose a tool go into the log in order, so a test can compare the whole
    // sequence. The other calls are only counted.
    void setToolsView(QLDocumentScreenView*) override { ++fViews; }
    void setupDefaultTool() override { fLog.push_back("default"); }
    void recreateCurrentTool() override { ++fRecreated; }
    void finishCurrentTool() override { ++fFinished; }
    void changeTool(int id) override { fLog.push_back("tool " + std::to_string(id)); }
    void changeToolForKeyCode(uint16_t key) override
    {
        fLog.push_back("key " + std::to_string(key));
    }
    int fViews = 0;
    int fRecreated = 0;
    int fFinished = 0;
    std::vector<std::string> fLog;
};

class FakeTool : public QLTool {
public:
    explicit FakeTool(int id) { setToolId(id); }
};

// A panel that holds the global context, with a nested one inside.
class FakePanel : public ViewController, public QLPGlobalContextDataSourceHolder {
public:
    using ViewController::ViewController;
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* source) override
    {
        // Keeps the last pointer it was given, null included, so a test can see the context being
        // withdrawn. The panel does not own it.
        fSource = source;
        ++fCalls;
    }
    QLPDocumentGlobalContextDataSource* fSource = nullptr;
    int fCalls = 0;
};

class RecordingPrint : public PlatformDocumentPrintOperation {
public:
    // Reports success without printing, so tests can run the print commands with no printer.
    bool run() override { return true; }
};

class DocumentWindowTest : public ::testing::Test, protected WindowServices {
protected:
    void SetUp() override
    {
        frame_test::StoreApplicationPreferences({});
        InitScreenResolutionUnits(98);
        DocumentFrame::InstallFactory();
        PlatformDocument::resetUntitledNumbering();
        DocumentToolsController::setFactory([this](QLPDocumentViewController*) {
            auto tools = std::make_unique<FakeToolsController>();
            // The caller owns the tools. This plain pointer follows the window made last, and
            // holds only while that window's controller keeps its tools.
            fTools = tools.get();
            return tools;
        });
        ControllerRegistry::setShared(&fRegistry);
    }
    void TearDown() override
    {
        // Documents close while the tools factory and the registry are still in place, since
        // closing may still use them.
        for (auto& d : fDocuments)
            d->close();
        fDocuments.clear();
        // The factory captures the fixture, so it must not outlive it.
        DocumentToolsController::setFactory(nullptr);
        // A test's maker may capture a local vector of that test, which is gone by now.
        QLDocument::setPrintOperationMaker(nullptr);
        ResetWindowTestState();
        PlatformDocument::resetUntitledNumbering();
    }

    std::shared_ptr<QLDocument> NewDocument(bool window = true)
    {
        auto document = QLDocument::make();
        document->initWithType(QStringLiteral("Quillon Document"), nullptr);
        // Without window controllers the document has nowhere to show an alert, and some tests
        // depend on that.
        if (window)
            document->makeWindowControllers();
        fDocuments.push_back(document);
        return document;
    }
    // Saves the document as a new file in the folder; the file's location, empty on failure.
    static QUrl SaveInto(QLDocument& document, const QTemporaryDir& dir)
    {
        const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Plan.ql70")));
        // Starts as false, so a handler that does not run before saveToURL returns counts as a
        // failed save.
        bool saved = false;
        document.saveToURL(url, QStringLiteral("Quillon Document"), SaveAsOperation,
            [&saved](const PlatformDocumentError& e) { saved = e.isNull(); });
        return saved ? url : QUrl();
    }
    static QLPDocumentWindowController* WindowOf(const std::shared_ptr<QLDocument>& document)
    {
        // The document must have at least one window controller, because front() on an empty list
        // is undefined. A controller of another type gives null.
        return dynamic_cast<QLPDocumentWindowController*>(
            document->windowControllers().front().get());
    }

    ControllerRegistry fRegistry;
    FakeToolsController* fTools = nullptr;
    std::vector<std::shared_ptr<QLDocument>> fDocuments;
};

} // namespace

TEST_F(DocumentWindowTest, UntitledNamesCountOnlyDocumentsThatNeedThem)
{
    auto opened = NewDocument(false);
    opened->setFileURL(QUrl::fromLocalFile(QStringLiteral("/tmp/Plan.v2.ql70")));
    // Only the last suffix is taken off, so the dot inside the name survives.
    EXPECT_EQ(opened->nameOfFile(), QStringLiteral("Plan.v2"));
    EXPECT_EQ(NewDocument(false)->nameOfFile(), QStringLiteral("Untitled"));
    EXPECT_EQ(NewDocument(false)->nameOfFile(), QStringLiteral("Untitled 2"));
    auto fromTemplate = NewDocument(false);
    fromTemplate->setViewedFileURL(QUrl::fromLocalFile(QStringLiteral("/tmp/Office.qp70")));
    EXPECT_EQ(fromTemplate->nameOfFile(), QStringLiteral("Office"));
    // Neither the opened file nor the template used up a number, so the count goes on from 2 to 3.
    EXPECT_EQ(NewDocument(false)->nameOfFile(), QStringLiteral("Untitled 3"));
}

TEST_F(DocumentWindowTest, SaveClearsTheViewedFileOnlyWhenItBecomesTheDocumentsOwn)
{
    QTemporaryDir dir;
    auto document = NewDocument(false);
    document->setViewedFileURL(QUrl::fromLocalFile(QStringLiteral("/tmp/Office.qp70")));
    const QUrl copy = QUrl::fromLocalFile(dir.filePath(QStringLiteral("copy.ql70")));
    // This writes a copy and leaves the document what it was, so it keeps its template name. Only
    // the save below makes the written file its own.
    document->saveToURL(copy, QStringLiteral("Quillon Document"), SaveToOperation, {});
    EXPECT_FALSE(document->viewedFileURL().isEmpty());
    EXPECT_EQ(document->nameOfFile(), QStringLiteral("Office"));
    const QUrl own = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Mine.ql70")));
    document->saveToURL(own, QStringLiteral("Quillon Document"), SaveAsOperation, {});
    EXPECT_TRUE(document->viewedFileURL().isEmpty());
    EXPECT_EQ(document->nameOfFile(), QStringLiteral("Mine"));
}

TEST_F(DocumentWindowTest, WindowTakesMostOfTheScreenWithoutAStoredFrame)
{
    auto document = NewDocument();
    QWidget* window = WindowOf(document)->window();
    // On the 1600 by 1000 test screen this comes to 1248 by 950.
    EXPECT_EQ(window->width(), int(1600 * 0.78));
    EXPECT_EQ(window->height(), int(1000 * 0.95));
}

// Document windows and the library panel alike are kept on the available part of a screen.
TEST(WindowPlacementTest, StoredFramesAreKeptOnTheAvailableScreen)
{
    const QRect screen(0, 30, 1600, 970); // a panel along the top
    const QRect small(0, 0, 1000, 700);
    struct Case {
        const char* what;
        QRect available;
        QRect frame;
        QRect placed;
    };
    // A frame is moved first and shrunk only if it is larger than the area. Off to the right and
    // down, the last place that fits is x = 1600 - 800 = 800 and y = 30 + 970 - 600 = 400. On the
    // small screen the same sum gives 1000 - 640 = 360 and 700 - 420 = 280. With an empty area
    // there is nothing to fit into, and the frame stays as it is.
    const Case cases[] = {
        {"inside", screen, QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"title bar above the panel", screen, QRect(0, 0, 800, 600), QRect(0, 30, 800, 600)},
        {"off to the left and up", screen, QRect(-3000, -2000, 800, 600),
            QRect(0, 30, 800, 600)},
        {"off to the right and down", screen, QRect(5000, 4000, 800, 600),
            QRect(800, 400, 800, 600)},
        {"larger than the screen", screen, QRect(-50, 10, 2000, 1200), QRect(0, 30, 1600, 970)},
        {"small: inside", small, QRect(100, 100, 640, 420), QRect(100, 100, 640, 420)},
        {"small: below the bottom", small, QRect(100, 500, 640, 420), QRect(100, 280, 640, 420)},
        {"small: past the left", small, QRect(-50, 100, 640, 420), QRect(0, 100, 640, 420)},
        {"small: past the bottom right", small, QRect(900, 650, 640, 420),
            QRect(360, 280, 640, 420)},
        {"small: larger than the screen", small, QRect(10, 10, 1200, 900), small},
        {"no screen area", QRect(), QRect(5000, 4000, 800, 600), QRect(5000, 4000, 800, 600)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConstrainFrameToScreen(c.frame, c.available), c.placed) << c.what;
}

TEST(WindowPlacementTest, FramesCascadeFromTheWindowsAtTheSamePlace)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect frame(100, 100, 800, 600);
    // A window at another place does not count, so the frame is not moved.
    EXPECT_EQ(CascadeFrame(frame, {QRect(500, 300, 800, 600)}, screen), frame);
    EXPECT_EQ(CascadeFrame(frame, {frame}, screen), frame.translated(22, 22));
    // The first step lands on the second window, so another step of 22 is taken.
    EXPECT_EQ(
        CascadeFrame(frame, {frame, frame.translated(22, 22)}, screen), frame.translated(44, 44));
    // Near the bottom right the frame is shortened rather than pushed off the screen.
    const QRect low(700, 390, 900, 600);
    // Moved to 722, 412, the frame may be at most 1600 - 722 = 878 wide and 1000 - 412 = 588 high.
    const QRect cascaded = CascadeFrame(low, {low}, screen);
    EXPECT_EQ(cascaded.topLeft(), QPoint(722, 412));
    EXPECT_TRUE(screen.contains(cascaded));
    // With no room left at all it starts again at the top left.
    const QRect full(0, 0, 1600, 1000);
    // The size is what remains of the screen from that corner: 1600 - 22 and 1000 - 22.
    EXPECT_EQ(CascadeFrame(full, {full}, screen), QRect(22, 22, 1578, 978));
}

TEST_F(DocumentWindowTest, AStoredFrameOffTheScreenComesBackOnItAndANewWindowCascades)
{
    auto stored = QLDocument::make();
    stored->initWithType(QStringLiteral("Quillon Document"), nullptr);
    fDocuments.push_back(stored);
    int16_t* w = stored->cDocument()->document()->fWindowFrame; // top, left, bottom, right
    // Written into the engine's document before the window is made, since that is when the frame
    // is read. It lies wholly off the screen and measures -2200 + 3000 = 800 by -300 + 900 = 600,
    // the size checked below.
    w[0] = -900;
    w[1] = -3000;
    w[2] = -300;
    w[3] = -2200;
    stored->makeWindowControllers();
    QWidget* first = WindowOf(stored)->window();
    EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(first->frameGeometry()));
    EXPECT_EQ(first->size(), QSize(800, 600));
    first->show();

    QWidget* second = WindowOf(NewDocument())->window();
    EXPECT_NE(second->frameGeometry().topLeft(), first->frameGeometry().topLeft());
    EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(second->frameGeometry()));
    second->show();
    QWidget* third = WindowOf(NewDocument())->window();
    // The new window would open where the second one already is, so it moves one step down and to
    // the right.
    EXPECT_EQ(third->frameGeometry().topLeft(), second->frameGeometry().topLeft() + QPoint(22, 22));
}

TEST_F(DocumentWindowTest, PageSetUpAbove400PercentIsRefused)
{
    auto document = NewDocument();
    DocumentPrintInfo info;
    // The factor is a fraction of 1, so 4.0 is exactly 400 percent and still allowed. The smallest
    // excess tried, 4.01, is refused.
    info.printSettings.insert(QString::fromLatin1(kPrintScalingFactorKey), 4.0);
    EXPECT_TRUE(document->shouldChangePrintInfo(info));
    EXPECT_EQ(fAlerts.count(), 0);
    info.printSettings.insert(QString::fromLatin1(kPrintScalingFactorKey), 4.01);
    EXPECT_FALSE(document->shouldChangePrintInfo(info));
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_TRUE(fAlerts.last().sheet);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("The scale you have entered is too big. It should not exceed 400%."));
    EXPECT_EQ(fAlerts.last().alert.informativeText,
        QStringLiteral("Page settings will be reverted to the previous ones. Try to manage "
                       "drawing scale factor rather than print scale factor."));
    // Without a window there is nobody to tell: accepted.
    EXPECT_TRUE(NewDocument(false)->shouldChangePrintInfo(info));
}

TEST_F(DocumentWindowTest, PageSetupTakesThePanelsChoicesUnlessTheScaleIsTooBig)
{
    auto document = NewDocument();
    ScriptedModalRunner runner;
    // Declared after the runner, so the guard is destroyed first.
    ScopedService<ModalRunner> guard {&AppKitServices::setModalRunner, &runner};
    const struct Case {
        int percent;
        bool taken;
    } cases[] = {{500, false}, {150, true}};
    // The refused scale comes first on purpose. Both rounds use one document, and the first can
    // prove that nothing changed only while the page is still portrait and the document unedited.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // Runs while the panel is up and works its controls as a user would, finding them by
        // object name.
        runner.setHandler([&c](QWidget* window, ScriptedModalRunner&) {
            auto* landscape = window->findChild<QRadioButton*>(QStringLiteral("landscapeButton"));
            auto* scale = window->findChild<QSpinBox*>(QStringLiteral("scaleField"));
            auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
            // A failure here leaves only the handler, not the test, and the checks after the run
            // then report it too.
            ASSERT_TRUE(landscape && scale && ok);
            landscape->click();
            scale->setValue(c.percent);
            ok->click();
        });
        const int alerts = fAlerts.count();
        EXPECT_TRUE(document->tryToPerform(QStringLiteral("runPageLayout:"), {}));
        ASSERT_FALSE(runner.runs().empty());
        EXPECT_TRUE(runner.runs().back().sheet);
        const QPageLayout::Orientation expected
            = c.taken ? QPageLayout::Landscape : QPageLayout::Portrait;
        EXPECT_EQ(document->printInfo().pageFormat.orientation(), expected);
        // The page layout is kept in the document's print info and in the engine's, and the two
        // must agree.
        EXPECT_EQ(GetPageLayout(*document->cDocument()->document()->GetPrintInfo()).orientation(),
            expected);
        EXPECT_EQ(document->isDocumentEdited(), c.taken);
        // One more alert than before if the scale was refused, none if it was taken.
        EXPECT_EQ(fAlerts.count(), alerts + (c.taken ? 0 : 1));
        if (c.taken) {
            EXPECT_DOUBLE_EQ(QLDocument::scalingFactor(document->printInfo()), 1.5);
        }
    }
}

TEST_F(DocumentWindowTest, PrintSpecialItemPrintsTheActiveLayerOnly)
{
    std::vector<bool> printed;
    // Stands in for the real print job and records only whether the active layer alone was asked
    // for.
    QLDocument::setPrintOperationMaker([&printed](QLDocument*, bool activeOnly) {
        printed.push_back(activeOnly);
        return std::make_unique<RecordingPrint>();
    });
    auto document = NewDocument(false);
    MenuItem special(QStringLiteral("Print Active Layer"), QStringLiteral("printDocument:"));
    special.setTag(printSpecialMenuItemTag);
    MenuItem plain(QStringLiteral("Print"), QStringLiteral("printDocument:"));
    plain.setTag(4301);
    document->printDocument(ActionSender::fromItem(&special));
    document->printDocument(ActionSender::fromItem(&plain));
    // A command that did not come from a menu item has no tag, and prints the whole drawing.
    document->printDocument(ActionSender());
    EXPECT_EQ(printed, (std::vector<bool> {true, false, false}));
    QVariantMap notBoolean;
    // QVariant would turn the text "yes" into true, so the setting has to be checked for being a
    // real boolean.
    notBoolean.insert(QString::fromLatin1(kPrintActiveLayerKey), QStringLiteral("yes"));
    document->printOperationWithSettings(notBoolean, nullptr);
    EXPECT_FALSE(printed.back());
}

TEST_F(DocumentWindowTest, TemplateNamesStayOneFileInsideTheTemplatesFolder)
{
    QTemporaryDir dir;
    // The temporary folder may be reached through a link. Its resolved path keeps the comparison
    // from failing over spelling.
    const QString folder = QDir(dir.path()).canonicalPath();
    EXPECT_EQ(QLDocument::templatePathForName(folder, QStringLiteral("Office")),
        folder + QStringLiteral("/Office.qp70"));
    // Leading dots are dropped, so the template does not become a hidden file.
    EXPECT_EQ(QLDocument::templatePathForName(folder, QStringLiteral("..hidden")),
        folder + QStringLiteral("/hidden.qp70"));
    // Names that could lead to another folder, or that are no file name at all, give an empty
    // path. The last one has a null character inside it.
    for (const QString& bad : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("."),
             QStringLiteral(".."), QStringLiteral(""), QString(QStringLiteral("a")) + QChar(u'\0')})
        EXPECT_TRUE(QLDocument::templatePathForName(folder, bad).isEmpty()) << bad.toStdString();
    // With no templates folder there is no path to build.
    EXPECT_TRUE(QLDocument::templatePathForName(QString(), QStringLiteral("Office")).isEmpty());
}

TEST_F(DocumentWindowTest, ZoomEntriesAreParsedRoundedAndClamped)
{
    auto document = NewDocument();
    QLPDocumentWindowController* window = WindowOf(document);
    QLCDocumentScreenView* engine = window->documentViewController()->engineView();
    ASSERT_TRUE(engine);
    // Entries are percentages with or without the sign. 5 percent is below the smallest zoom and
    // becomes 6.25 percent, or 0.0625. The -1 marks an entry that should end at the engine's
    // largest zoom, whatever that is.
    struct Case {
        const char* text;
        double zoom;
    } cases[] = {{"150", 1.5}, {"150%", 1.5}, {"5", 0.0625}, {"200.0%", 2}, {"1e9", -1}};
    for (const Case& c : cases) {
        window->onZoom(QString::fromLatin1(c.text));
        EXPECT_NEAR(engine->zoom(), c.zoom < 0 ? engine->maxZoom() : c.zoom, 1e-4) << c.text;
    }
    window->onZoom(QStringLiteral("150"));
    window->onZoom(QStringLiteral("abc"));
    EXPECT_NEAR(engine->zoom(), 1.5, 1e-4);
    // Text that is not a number leaves the zoom alone, and the field goes back to showing the zoom
    // in force.
    EXPECT_EQ(window->zoomField()->currentText(), QStringLiteral("150.0%"));
}

TEST_F(DocumentWindowTest, ZoomListAndMenuStates)
{
    auto document = NewDocument();
    QLPDocumentWindowController* window = WindowOf(document);
    QComboBox* field = window->zoomField();
    ASSERT_EQ(field->count(), 10);
    // The list halves from 3200 down, ten entries in all: the eighth is 25 and the last 6.25. The
    // menu runs the other way and starts with the smallest.
    EXPECT_EQ(field->itemText(0), QStringLiteral("3200.0%"));
    EXPECT_EQ(field->itemText(7), QStringLiteral("25.0%"));
    EXPECT_EQ(field->itemText(9), QStringLiteral("6.25%"));
    QMenu* menu = window->zoomItem()->menuFormRepresentation()->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("6.25%"));
    window->onZoom(QStringLiteral("200"));
    MenuItem item200(QStringLiteral("200.0%"), QStringLiteral("onZoom:"));
    // Validation ticks the item whose title matches the current zoom. 150 percent is not in the
    // list, so the tick goes away below.
    window->validateMenuItem(item200);
    EXPECT_EQ(item200.state(), ControlState::On);
    window->onZoom(QStringLiteral("150"));
    window->validateMenuItem(item200);
    EXPECT_EQ(item200.state(), ControlState::Off);
}

TEST_F(DocumentWindowTest, TitleFollowsTheActiveLayerAndItsScale)
{
    auto document = NewDocument();
    document->setFileURL(QUrl::fromLocalFile(QStringLiteral("/tmp/Plan.ql70")));
    QLPDocumentWindowController* window = WindowOf(document);
    CDocument* engine = document->cDocument()->document();
    Layer* walls = engine->GetActiveLayer();
    walls->SetName("Walls");
    Layer* doors = engine->AddNewLayer("Doors", false);
    // Qt keeps [*] in a window title as the place for its modified mark, so it is removed before
    // comparing.
    const auto title = [&] { return window->window()->windowTitle().remove(QStringLiteral("[*]")); };

    walls->SetScale(LongRatio {1, 2});
    EXPECT_EQ(title(), QStringLiteral("Plan | Walls | 1 : 2"));
    engine->SetActiveLayer(doors);
    EXPECT_EQ(title(), QStringLiteral("Plan | Doors | ") + document->cDocument()->activeLayerScaleString());
    // The old layer's scale no longer retitles the window.
    window->window()->setWindowTitle(QStringLiteral("sentinel"));
    walls->SetScale(LongRatio {1, 1});
    EXPECT_EQ(title(), QStringLiteral("sentinel"));
    doors->SetScale(LongRatio {1, 2});
    EXPECT_EQ(title(), QStringLiteral("Plan | Doors | 1 : 2"));
    // A rename of the active layer (the layers panel's) retitles it too; the old layer's does not.
    doors->SetName("Openings");
    EXPECT_EQ(title(), QStringLiteral("Plan | Openings | 1 : 2"));
    window->window()->setWindowTitle(QStringLiteral("sentinel"));
    walls->SetName("Partitions");
    EXPECT_EQ(title(), QStringLiteral("sentinel"));
}

TEST_F(DocumentWindowTest, TogglesFollowTheDrawingThroughCommands)
{
    auto document = NewDocument();
    QLPDocumentWindowController* window = WindowOf(document);
    QLPDocumentViewController* view = window->documentViewController();
    QLPToggleToolbarItem* grid = window->toggleItem(QStringLiteral("gridLinesButton"));
    QLPToggleToolbarItem* snap = window->toggleItem(QStringLiteral("snapToObjectButton"));
    ASSERT_TRUE(grid && snap);
    EXPECT_EQ(window->toggleItems().size(), 10);
    const bool gridBefore = grid->isToggled();
    EXPECT_EQ(gridBefore, document->cDocument()->showGridLines());
    // The command goes to the view, not to the button, so the button can only change by following
    // the drawing.
    ASSERT_TRUE(view->tryToPerform(QStringLiteral("showHideGridLines:"), ActionSender()));
    EXPECT_EQ(grid->isToggled(), !gridBefore);
    // The item's own state and its checked look are separate values and have to move together.
    EXPECT_EQ(grid->isChecked(), !gridBefore);
    view->tryToPerform(QStringLiteral("showHideGridLines:"), ActionSender());
    EXPECT_EQ(grid->isToggled(), gridBefore);
    const bool snapBefore = snap->isToggled();
    view->tryToPerform(QStringLiteral("toggleSnapToObjects:"), ActionSender());
    EXPECT_EQ(snap->isToggled(), !snapBefore);
}

TEST_F(DocumentWindowTest, RevertGivesANewScreenViewAndSubscribesOnce)
{
    QTemporaryDir dir;
    auto document = NewDocument();
    const QUrl url = SaveInto(*document, dir);
    ASSERT_FALSE(url.isEmpty());
    QLPDocumentWindowController* window = WindowOf(document);
    QLPDocumentViewController* view = window->documentViewController();
    QLCDocumentScreenView* before = view->engineView();
    QLPToggleToolbarItem* grid = window->toggleItem(QStringLiteral("gridLinesButton"));
    // The state held in the file. The toggle that follows is not saved, which gives the revert
    // something to undo.
    const bool gridSaved = grid->isToggled();
    view->tryToPerform(QStringLiteral("showHideGridLines:"), ActionSender());
    ASSERT_NE(grid->isToggled(), gridSaved);

    ASSERT_TRUE(document->revertToContentsOfURL(url, QStringLiteral("Quillon Document"), nullptr));
    EXPECT_NE(view->engineView(), before);
    // The new view must show the frame of the drawing just read, not that of the one it replaced.
    EXPECT_EQ(view->engineView()->frame(), document->cDocument()->document()->GetFrame());
    // The current tool is finished and made again once each, so it does not go on working with the
    // old view.
    EXPECT_EQ(fTools->fFinished, 1);
    EXPECT_EQ(fTools->fRecreated, 1);
    EXPECT_EQ(grid->isToggled(), gridSaved);
    // One toggle per change: the window observes the new drawing once.
    view->tryToPerform(QStringLiteral("showHideGridLines:"), ActionSender());
    // Had the window subscribed twice, the button would flip twice and be back at its saved state.
    EXPECT_NE(grid->isToggled(), gridSaved);
}

// A revert whose file no longer reads fails and leaves the window on the drawing it had.
TEST_F(DocumentWindowTest, FailedRevertKeepsTheDrawingInItsWindow)
{
    QTemporaryDir dir;
    auto document = NewDocument();
    const QUrl url = SaveInto(*document, dir);
    ASSERT_FALSE(url.isEmpty());
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a drawing");
    // Closed before the revert, so that the text has reached the disk and the read really meets
    // it.
    file.close();
    CDocument* drawing = document->cDocument()->document();
    QLPDocumentViewController* view = WindowOf(document)->documentViewController();

    EXPECT_FALSE(document->revertToContentsOfURL(url, QStringLiteral("Quillon Document"), nullptr));
    // The same pointer as before: the old drawing is given up only after a new one has been read.
    EXPECT_EQ(document->cDocument()->document(), drawing);
    ASSERT_NE(view->engineView(), nullptr);
    EXPECT_EQ(view->engineView()->frame(), drawing->GetFrame());
}

TEST_F(DocumentWindowTest, SavedFileOpensWithItsZoomAndScroll)
{
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Plan.ql70")));
    {
        auto document = NewDocument();
        QLPDocumentWindowController* window = WindowOf(document);
        window->window()->show();
        window->onZoom(QStringLiteral("200"));
        auto* frame = dynamic_cast<DocumentFrame*>(window->documentViewController()->frame());
        // This happens before the save, which takes the scroll position along with the zoom.
        frame->GetOwnerView()->ScrollPoint(300, 200);
        document->saveToURL(url, QStringLiteral("Quillon Document"), SaveAsOperation, {});
        EXPECT_EQ(frame->GetSavedScrollPosition().h, frame->GetVisibleRect().left);
    }
    auto reopened = QLDocument::make();
    fDocuments.push_back(reopened);
    ASSERT_TRUE(reopened->readFromURL(url, QStringLiteral("Quillon Document"), nullptr));
    reopened->setFileURL(url);
    reopened->makeWindowControllers();
    QLPDocumentWindowController* window = WindowOf(reopened);
    QLPDocumentViewController* view = window->documentViewController();
    // The zoom is already in force before the window is shown. The scroll position is checked only
    // after that.
    EXPECT_NEAR(view->engineView()->zoom(), 2.0, 1e-4);
    EXPECT_EQ(window->zoomField()->currentText(), QStringLiteral("200.0%"));
    auto* frame = dynamic_cast<DocumentFrame*>(view->frame());
    const CPoint saved = frame->GetSavedScrollPosition();
    window->window()->show();
    // Returns false here, with the window already at its saved place.
    EXPECT_FALSE(view->scrollToDocumentArea());
    // At 0, 0 there is no position to go back to, so nothing is compared.
    if (saved.h != 0 || saved.v != 0) {
        EXPECT_EQ(frame->GetVisibleRect().left, saved.h);
        EXPECT_EQ(frame->GetVisibleRect().top, saved.v);
    }
}

TEST_F(DocumentWindowTest, ToolCommandsGoThroughTheToolsController)
{
    auto document = NewDocument();
    QLPDocumentViewController* view = WindowOf(document)->documentViewController();
    ASSERT_TRUE(fTools);
    const auto perform = [view](const char* action, ActionSender sender = {}) {
        view->tryToPerform(QString::fromLatin1(action), sender);
    };
    perform("onDatum:");
    perform("insertText:", ActionSender::fromValue(QStringLiteral("A")));
    // Only a single character is passed on as a key, so these two add nothing to the log. The "A"
    // above arrives as 97, the code of the lower-case letter.
    perform("insertText:", ActionSender::fromValue(QStringLiteral("ab")));
    perform("pasteRepeatedly:");
    perform("cancelOperation:");
    EXPECT_EQ(fTools->fLog,
        (std::vector<std::string> {"tool -453", "key 97", "tool -452", "default"}));

    MenuItem datum(QStringLiteral("Datum"), QStringLiteral("onDatum:"));
    view->validateMenuItem(datum);
    EXPECT_EQ(datum.title(), QStringLiteral("Edit Datum"));
    // With the datum tool already current, the command must not ask for it again, and the menu
    // item takes its other title.
    view->documentView()->setCurrentTool(std::make_shared<FakeTool>(-453));
    fTools->fLog.clear();
    perform("onDatum:");
    EXPECT_TRUE(fTools->fLog.empty());
    view->validateMenuItem(datum);
    EXPECT_EQ(datum.title(), QStringLiteral("Center Datum"));
    // Lets go of the fake tool while the view is still there.
    view->documentView()->setCurrentTool(nullptr);
}

TEST_F(DocumentWindowTest, SelectionCommandsAndTheirValidation)
{
    auto document = NewDocument();
    QLPDocumentViewController* view = WindowOf(document)->documentViewController();
    Layer* layer = document->cDocument()->activeLayer();
    CQLShape* a = AddLine(layer, 0, 0, 10, 10);
    CQLShape* b = AddLine(layer, 20, 20, 30, 30);
    const auto enabled = [view](const char* action) {
        MenuItem item(QStringLiteral("x"), QString::fromLatin1(action));
        // The result is an optional and is read without a test, so this fits only actions the view
        // controller gives an answer for.
        return *view->validateMenuItem(item);
    };
    EXPECT_FALSE(enabled("doCopyObjectAttributes:"));
    layer->SelectShape(a, true);
    EXPECT_TRUE(enabled("doCopyObjectAttributes:"));
    // A disabled item does not keep the command from being sent, so the command checks the
    // selection itself and raises the alert.
    EXPECT_FALSE(enabled("distributeOnLine:"));
    view->tryToPerform(QStringLiteral("distributeOnLine:"), ActionSender());
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("Operation requires a minimum of two objects."));
    layer->SelectShape(b, true);
    EXPECT_TRUE(enabled("distributeOnLine:"));
    // Copying attributes needs exactly one selected shape, while distributing needs at least two.
    EXPECT_FALSE(enabled("doCopyObjectAttributes:"));
    b->SetLocked(true);
    // One locked shape in the selection is enough to block distributing, and also enough to enable
    // unlocking.
    EXPECT_FALSE(enabled("distributeOnLine:"));
    EXPECT_TRUE(enabled("unlock:"));
    // Grouping without an engine entry fails quietly with a beep.
    view->tryToPerform(QStringLiteral("group:"), ActionSender());
    EXPECT_EQ(fBeeper.count(), 1);
    // Without a document every toolbar item is enabled.
    ToolbarItem lock(QStringLiteral("lock"), QStringLiteral("Lock"), QStringLiteral("lock:"));
    view->setDocument(nullptr);
    EXPECT_TRUE(*view->validateToolbarItem(lock));
}

// The distribute items' tags choose the axis and the reference; a refused spread says why.
// Edit Object Info waits for its window as well as for a selection.
TEST_F(DocumentWindowTest, DistributeTagsAndObjectInfoValidation)
{
    auto document = NewDocument();
    QLPDocumentViewController* view = WindowOf(document)->documentViewController();
    Layer* layer = document->cDocument()->activeLayer();
    std::vector<std::pair<bool, bool>> asked;
    int answer = 1;
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    // The entries are shared by the whole process, and the replacement captures locals of this
    // test. The old entry is put back further down, before those locals go.
    const auto saved = entries.distributeSelection;
    entries.distributeSelection = [&](Layer* on, bool horizontal, bool byDatum) {
        EXPECT_EQ(on, layer);
        asked.emplace_back(horizontal, byDatum);
        return answer;
    };
    // 1006 and 1007 spread horizontally and vertically, and 1008 and 1009 do the same by datum.
    // The neighbours 1005 and 1010 must not reach the entry, so six commands leave four records.
    for (qint64 tag : {1006, 1007, 1008, 1009, 1005, 1010}) {
        MenuItem item(QStringLiteral("x"), QStringLiteral("distribute_pal:"));
        item.setTag(tag);
        view->tryToPerform(item.action(), ActionSender::fromItem(&item));
    }
    EXPECT_EQ(asked,
        (std::vector<std::pair<bool, bool>> {
            {true, false}, {false, false}, {true, true}, {false, true}}));
    EXPECT_EQ(fAlerts.count(), 0);
    // Zero means that the spread was refused, which has to bring up the alert. The earlier answer
    // of 1 raised none.
    answer = 0;
    MenuItem spread(QStringLiteral("x"), QStringLiteral("distribute_pal:"));
    spread.setTag(1007);
    view->tryToPerform(spread.action(), ActionSender::fromItem(&spread));
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("Operation requires a minimum of two objects."));
    entries.distributeSelection = saved;

    MenuItem info(QStringLiteral("x"), QStringLiteral("onEditObjectInfo:"));
    layer->SelectShape(AddLine(layer, 0, 0, 10, 10), true);
    EXPECT_FALSE(*view->validateMenuItem(info));
    // Being registered is enough: the item is enabled although this factory makes nothing. The
    // selection is still needed, as the last check shows.
    fRegistry.registerFactory(QLFrameDialog::kEditObjectInfoIdentifier, [] { return nullptr; });
    EXPECT_TRUE(*view->validateMenuItem(info));
    layer->DeselectAll();
    EXPECT_FALSE(*view->validateMenuItem(info));
}

TEST_F(DocumentWindowTest, GlobalContextReachesNestedPanelsAndLeavesOnClose)
{
    FakePanel* outer = nullptr;
    FakePanel* inner = nullptr;
    // Registered before the document is made, because the panel is built along with the window.
    // The inner panel is a child of the outer one and is reached only through it.
    fRegistry.registerFactory(QStringLiteral("Left Panel Controller"), [&]() -> QObject* {
        outer = new FakePanel();
        inner = new FakePanel(outer);
        return outer;
    });
    fRegistry.registerFactory(QStringLiteral("Unused"), [] { return nullptr; });
    EXPECT_EQ(fRegistry.make(QStringLiteral("Nothing here")), nullptr);
    // A factory that returns null looks the same to the caller as a name that nobody registered.
    EXPECT_EQ(fRegistry.make(QStringLiteral("Unused")), nullptr);
    auto document = NewDocument();
    ASSERT_TRUE(outer && inner);
    ASSERT_TRUE(inner->fSource);
    EXPECT_EQ(inner->fSource, outer->fSource);
    EXPECT_EQ(inner->fSource->document(), document.get());
    EXPECT_EQ(inner->fSource->defaultFirstResponder(),
        WindowOf(document)->documentViewController()->documentView());
    // Called directly, so the panels are still alive afterwards and can be checked for having lost
    // the context.
    WindowOf(document)->windowWillClose();
    EXPECT_EQ(inner->fSource, nullptr);
    EXPECT_EQ(outer->fSource, nullptr);
}

TEST_F(DocumentWindowTest, ToolbarItemsValidateThroughTheirReceiver)
{
    struct Receiver : Responder {
        Receiver() { addAction(QStringLiteral("act:"), [](const ActionSender&) { }); }
        // An empty optional means no opinion, and the item then asks validateToolbarItem, which
        // says yes here. A definite false wins over that.
        std::optional<bool> validateUserInterfaceItem(UserInterfaceItem&) override { return fUi; }
        std::optional<bool> validateToolbarItem(UserInterfaceItem&) override { return true; }
        std::optional<bool> fUi;
    } receiver;
    ActionDispatcher dispatcher;
    QLPToolbarItem item(QStringLiteral("i"), QStringLiteral("Item"), QStringLiteral("act:"));
    item.setTarget(&receiver);
    receiver.fUi = false;
    item.validate(dispatcher);
    EXPECT_FALSE(item.isEnabled());
    receiver.fUi = std::nullopt;
    item.validate(dispatcher);
    EXPECT_TRUE(item.isEnabled());
    QLPToolbarItem orphan(QStringLiteral("o"), QStringLiteral("Orphan"), QStringLiteral("nobody:"));
    // The item has no target and nobody answers its action, so it is disabled.
    orphan.validate(dispatcher);
    EXPECT_FALSE(orphan.isEnabled());
    item.awakeFromNib();
    ASSERT_TRUE(item.menuFormRepresentation());
    EXPECT_EQ(item.menuFormRepresentation()->title(), QStringLiteral("Item"));
    EXPECT_EQ(item.menuFormRepresentation()->target(), &receiver);
    QLPToolbarItem plain(QStringLiteral("p"), QStringLiteral("Plain"), QStringLiteral("act:"));
    // Has to be set before awakeFromNib, which is where the menu form is made.
    plain.setUseCustomMenuFormRepresentation(false);
    plain.awakeFromNib();
    EXPECT_EQ(plain.menuFormRepresentation(), nullptr);
}

TEST_F(DocumentWindowTest, LastActiveWindowIsTheOneThatLostKeyLast)
{
    QLPDocumentWindow first;
    QLPDocumentWindow second;
    first.resignKeyWindow();
    EXPECT_EQ(QLPDocumentWindow::lastActiveDocumentWindow(), &first);
    second.resignKeyWindow();
    EXPECT_EQ(QLPDocumentWindow::lastActiveDocumentWindow(), &second);
    // The first window resigns a second time, which shows that the latest resignation counts and
    // not the order in which the windows were made.
    first.resignKeyWindow();
    EXPECT_EQ(QLPDocumentWindow::lastActiveDocumentWindow(), &first);
}
