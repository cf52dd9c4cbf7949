/*
 * Registers logging tools under the class names the tools controller looks up, then checks which
 * tool ends up on the drawing view and in what order the old one ends and the new one starts. The
 * tools write to one log owned by the fixture, while an observer counts the posted tool changes.
 * The class registry, the text-shape query and the window-controller factory outlive a test, so
 * the fixture or the test that set them clears them again.
 */
#include "tests/app/tools/ToolTestSupport.h"

#include "app/tools/QLPToolsDraftingDataSource.h"
#include "app/tools/ToolsControllerFactory.h"
#include "platform/appkit/PlatformNotificationCenter.h"

using namespace tool_test;

namespace {

// Kept outside the tools and reached by pointer, so that an entry written by a destructor can
// still be read once its tool is gone.
struct Log {
    std::vector<std::string> entries;
};

// Records its life; serves the ids of [from, to] without being re-created.
class LoggingTool : public QLTool {
public:
    LoggingTool(QLDocumentScreenView* view, StdFrame* frame, Log* log, int64_t from, int64_t to,
        int64_t type)
        : QLTool(view, frame)
        , fLog(log)
        , fFrom(from)
        , fTo(to)
        , fType(type)
    {
        fLog->entries.push_back("new");
    }
    ~LoggingTool() override { fLog->entries.push_back("delete"); }
    // The line tool is registered with type 33, so it reports 33 while its id is -333; the
    // rectangle tool is registered with 0 and reports its id, 34.
    int64_t toolType() const override { return fType ? fType : toolId(); }
    // Both ends count. For 540 to 543 the ids 540 and 541 fit the same object, so it can be
    // re-targeted; 34 to 34 fits nothing else.
    bool supportsToolId(int64_t id) const override { return id >= fFrom && id <= fTo; }
    void activate() override { fLog->entries.push_back("activate " + std::to_string(toolId())); }
    void finish() override { fLog->entries.push_back("finish " + std::to_string(toolId())); }
    bool isKeyEventProcessingActive() const override { return fKeysActive; }
    // Runs the base behaviour first, then, if a test asked for it, reports itself finished from
    // within its own call. The controller replaces this tool at once, so the rest of the body runs
    // on an object that is no longer current.
    bool doItsStuff(const ToolEvent& event) override
    {
        QLTool::doItsStuff(event);
        if (fFinishInside && delegate()) {
            delegate()->toolDidFinish(this);
            // Still alive: the members are read after the controller replaced the tool.
            fLog->entries.push_back("after finish " + std::to_string(toolId()));
        }
        return true;
    }

    Log* fLog;
    int64_t fFrom;
    int64_t fTo;
    int64_t fType;
    bool fKeysActive = false;
    bool fFinishInside = false;
};

class ToolsControllerTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        Register("QLArrowTool", 30, 30, 30);
        Register("QLLineTool", -336, 33, 33);
        Register("QLSelectPointTool", 8, 8, 0);
        Register("QLPanTool", 52, 52, 0);
        Register("QLZoomTool", 42, 42, 0);
        Register("QLRectTool", 34, 34, 0);
        Register("QLLineDimensionTool", 540, 543, 540);
        // Observes from before the controller exists, so the change posted while it is being made
        // is counted too. The sender is kept so that a test can tell which controller posted.
        AppKitServices::notificationCenter().addObserver(this, QLToolsController::kToolDidChange,
            nullptr, [this](const PlatformNotification& n) {
                ++fPosts;
                fLastSender = n.object;
            });
        // Comes after the registrations because making the controller already installs tool 30,
        // which needs its class to be known.
        fController = MakeToolsController(fView, nullptr);
    }
    void TearDown() override
    {
        // The controller goes first, then the view's last tool. That tool's destructor still
        // writes to fLog, so it has to die here, before the fixture's members do.
        fController.reset();
        fView->setCurrentTool(nullptr);
        AppKitServices::notificationCenter().removeObserver(this);
        // The registered closures hold a pointer to this fixture, so none may stay behind for a
        // later test to call.
        for (const char* name : {"QLArrowTool", "QLLineTool", "QLSelectPointTool", "QLPanTool",
                 "QLZoomTool", "QLRectTool", "QLLineDimensionTool"})
            QLToolsController::registerToolClass(QString::fromLatin1(name), nullptr);
        ToolFixture::TearDown();
    }
    void Register(const char* name, int64_t from, int64_t to, int64_t type)
    {
        QLToolsController::registerToolClass(QString::fromLatin1(name),
            [this, from, to, type](QLDocumentScreenView* view, StdFrame* frame) {
                return std::make_shared<LoggingTool>(view, frame, &fLog, from, to, type);
            });
    }
    LoggingTool* Current() const { return dynamic_cast<LoggingTool*>(fView->currentTool()); }
    void Clear()
    {
        fLog.entries.clear();
        fPosts = 0;
    }

    Log fLog;
    int fPosts = 0;
    const void* fLastSender = nullptr;
    std::unique_ptr<QLToolsController> fController;
};

TEST_F(ToolsControllerTest, TheFactoryInstallsTheArrowTool)
{
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->toolId(), 30);
    EXPECT_EQ(Current()->delegate(), fController.get());
    EXPECT_EQ(fController->currentToolID(), 30);
    EXPECT_EQ(fPosts, 1);
    EXPECT_EQ(fLastSender, fController.get());
}

TEST_F(ToolsControllerTest, DocumentWindowsGetTheFrameworkController)
{
    InstallWindowToolsController();
    std::unique_ptr<DocumentToolsController> window = DocumentToolsController::factory()(nullptr);
    DocumentToolsController::setFactory(nullptr);
    auto* tools = dynamic_cast<WindowToolsController*>(window.get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->controller().delegate(), tools);

    // Removes the fixture's own controller and tool, so that the tool 30 found below must come
    // from the window's controller being given the view.
    fController.reset();
    fView->setCurrentTool(nullptr);
    window->setToolsView(fView);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->toolId(), 30);
    window->changeTool(34);
    EXPECT_EQ(tools->controller().currentToolID(), 34);
    window->finishCurrentTool();
    EXPECT_EQ(fView->currentTool(), nullptr);
}

TEST_F(ToolsControllerTest, ChangesFollowTheTable)
{
    using V = std::vector<std::string>;
    // A row is a change from start to id with the log, ids and post count it must give. The old
    // tool finishes before the new one is built and is deleted after the new one is active. A
    // re-targeted tool is neither built nor deleted.
    struct Case {
        const char* what;
        int64_t start;
        int64_t id;
        bool force;
        V log;
        int64_t currentId; // 0: no tool
        int64_t previous;
        int posts;
    } cases[] = {
        {"same id", 30, 30, false, {}, 30, 0, 0},
        {"same id forced", 30, 30, true, {"finish 30", "new", "activate 30", "delete"}, 30, 30, 1},
        {"another class", 30, 34, false, {"finish 30", "new", "activate 34", "delete"}, 34, 30, 1},
        {"re-targeted", 540, 541, false, {"finish 540", "activate 541"}, 541, 540, 1},
        {"re-targeting forced", 540, 541, true, {"finish 540", "new", "activate 541", "delete"},
            541, 540, 1},
        {"unknown id", 30, 9999, false, {"finish 30", "delete"}, 0, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fController->changeTool(c.start);
        // The change to the start tool may have set this id itself. With 0 in place, a row that
        // changes nothing is told from one that does.
        fController->setPreviousToolID(0);
        Clear();
        fController->changeTool(c.id, nullptr, c.force);
        EXPECT_EQ(fLog.entries, c.log);
        if (c.currentId) {
            ASSERT_NE(Current(), nullptr);
            EXPECT_EQ(Current()->toolId(), c.currentId);
        } else {
            EXPECT_EQ(fView->currentTool(), nullptr);
        }
        // The requested id is kept even if no tool exists for it: after 9999 the view is empty and
        // this still says 9999.
        EXPECT_EQ(fController->currentToolID(), c.id);
        EXPECT_EQ(fController->previousToolID(), c.previous);
        EXPECT_EQ(fPosts, c.posts);
    }
}

TEST_F(ToolsControllerTest, LeavingTheSelectPointToolKeepsThePreviousId)
{
    fController->changeTool(34);
    fController->changeTool(8);
    EXPECT_EQ(fController->previousToolID(), 34);
    // Leaving 34 for 8 stored 34. Leaving 8 for 52 does not store 8, so the previous tool to go
    // back to is still 34.
    fController->changeTool(52);
    EXPECT_EQ(fController->previousToolID(), 34);
    fController->recreatePreviousTool();
    EXPECT_EQ(Current()->toolId(), 34);
}

TEST_F(ToolsControllerTest, LetterKeysCycleThroughTheDraftingTools)
{
    // A line variant not yet used: the first of the list.
    fController->changeToolForKeyCode(u'l');
    EXPECT_EQ(Current()->toolId(), -331);
    // The line type pressed again cycles from the last used id.
    fController->changeTool(-333);
    // The list holds -333 at index 4 and -332 at index 5, its last, so this press gives -332 and
    // the next wraps round to -331.
    fController->changeToolForKeyCode(u'l');
    EXPECT_EQ(Current()->toolId(), -332);
    fController->changeToolForKeyCode(u'l');
    EXPECT_EQ(Current()->toolId(), -331) << "after the last comes the first";
    // From another type, back to the last line tool used.
    fController->changeTool(34);
    fController->changeToolForKeyCode(u'l');
    EXPECT_EQ(Current()->toolId(), -331);
    // A type without a list selects the type itself; an unmapped key nothing.
    fController->changeToolForKeyCode(u'u');
    EXPECT_EQ(Current()->toolId(), 34);
    Clear();
    fController->changeToolForKeyCode(u'1');
    EXPECT_EQ(fPosts, 0);
}

TEST_F(ToolsControllerTest, SpaceSwitchesToPanOnlyFromTheArrowToolOf30)
{
    for (int64_t id : {30, 51, -512, -511}) {
        QLToolsController::registerToolClass(QStringLiteral("QLArrowTool"),
            [this](QLDocumentScreenView* view, StdFrame* frame) {
                return std::make_shared<LoggingTool>(view, frame, &fLog, 0, 0, 30);
            });
        // The class reports type 30 for each of the four ids, yet the space bar leaves 51, -512
        // and -511 alone: the id decides, not the type.
        fController->changeTool(id, nullptr, true);
        fController->changeToolForKeyCode(u' ');
        EXPECT_EQ(Current()->toolId(), id == 30 ? 52 : id) << id;
    }
}

TEST_F(ToolsControllerTest, HeldSnapKeysBlockTheLetters)
{
    Current()->fKeysActive = true;
    fController->changeToolForKeyCode(u'u');
    EXPECT_EQ(Current()->toolId(), 30);
}

TEST_F(ToolsControllerTest, PanAndZoomHandOver)
{
    fController->changeTool(52);
    fController->panToolFlagsChanged(Current(), ToolEvent::flagsChanged(0, 0));
    EXPECT_EQ(Current()->toolId(), 52);
    fController->panToolFlagsChanged(Current(), ToolEvent::flagsChanged(ModifierFlag::Option, 58));
    EXPECT_EQ(Current()->toolId(), 42);
    EXPECT_TRUE(fController->panToolDelegateZooming());
    EXPECT_TRUE(fController->zoomToolCanDoItsStuffWithEvent(Current(), {}));
    EXPECT_TRUE(fController->zoomToolCanHandleFlagsChangeWithEvent(
        Current(), ToolEvent::flagsChanged(ModifierFlag::Control, 59)));
    // With no modifier left the answer is false, and the same call has already switched back to 52
    // and ended the delegated zooming. The tool passed in is replaced by the time it returns.
    EXPECT_FALSE(fController->zoomToolCanHandleFlagsChangeWithEvent(
        Current(), ToolEvent::flagsChanged(0, 0)));
    EXPECT_EQ(Current()->toolId(), 52);
    EXPECT_FALSE(fController->panToolDelegateZooming());
}

TEST_F(ToolsControllerTest, ATextShapeHandsTheArrowToolOverToTheTextTool)
{
    CQLLineShape* shape = view_test::AddLine(fLayer, 0, 0, 10, 10);
    EXPECT_FALSE(fController->arrowToolDidHitPreviouslySelectedShape(Current(), shape, {}))
        << "without a text-shape query no shape is text";
    Register("QLTextTool", 31, 31, 0);
    // The out pointer may be null, so it is tested before the write. The query holds a shape of
    // this test's layer and is therefore withdrawn at the end.
    QLToolsController::setTextShapeQuery([shape](CQLShape* s, bool* next) {
        if (next)
            *next = false;
        return s == shape;
    });
    EXPECT_TRUE(fController->arrowToolDidHitPreviouslySelectedShape(Current(), shape, {}));
    EXPECT_EQ(Current()->toolId(), 31);
    shape->SetLocked(true);
    fController->changeTool(30);
    EXPECT_FALSE(fController->arrowToolDidHitPreviouslySelectedShape(Current(), shape, {}));
    QLToolsController::setTextShapeQuery(nullptr);
    QLToolsController::registerToolClass(QStringLiteral("QLTextTool"), nullptr);
}

// The controller replaces a tool while its doItsStuff runs: the old tool lives until it
// returns (AddressSanitizer would report the use otherwise).
TEST_F(ToolsControllerTest, AToolThatFinishesItselfInsideItsLoopLivesUntilItReturns)
{
    fController->changeTool(34);
    Current()->fFinishInside = true;
    Clear();
    fView->mouseDown(Mouse(EventType::LeftMouseDown, QPointF(50, 50)));
    // The entry after the finish call stands between the new tool's activation and the old one's
    // deletion, so the old tool outlived its replacement. Unlike finishCurrentTool, this path
    // brings tool 30 back.
    EXPECT_EQ(fLog.entries,
        (std::vector<std::string> {"finish 34", "new", "activate 30", "after finish 34", "delete"}));
    EXPECT_EQ(Current()->toolId(), 30);
}

TEST_F(ToolsControllerTest, NoViewNoToolNoCrash)
{
    // Without a view a change is dropped whole: even the requested id is not kept, unlike the
    // unknown id above.
    QLToolsController bare;
    bare.changeTool(30);
    bare.finishCurrentTool();
    bare.changeToolForKeyCode(u'l');
    bare.recreateCurrentTool();
    EXPECT_EQ(bare.currentToolID(), 0);
    EXPECT_EQ(bare.newOriginDraggingTool(), nullptr);
    fController->finishCurrentTool();
    EXPECT_EQ(fView->currentTool(), nullptr);
    fController->changeToolForKeyCode(u'u');
    EXPECT_EQ(Current()->toolId(), 34);
}

TEST(ToolsDraftingDataSource, LooksUpTheVariantsOfAType)
{
    QLPToolsDraftingDataSource& source = QLPToolsDraftingDataSource::sharedInstance();
    source.reset();
    const QVariantList lines = source.resourcesForToolType(33);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(source.indexOfResourcesForToolType(33, -333), 4);
    EXPECT_EQ(source.resourcesForToolType(33, -333).value(QStringLiteral("imageName")).toString(),
        QStringLiteral("line-45"));
    EXPECT_EQ(source.nextToolIDForToolType(33, -333), -332);
    EXPECT_EQ(source.nextToolIDForToolType(33, -332), -331) << "after the last, the first";
    EXPECT_EQ(source.nextToolIDForToolType(33, 12345), -331) << "a missing id, the first";
    EXPECT_EQ(source.nextToolIDForToolType(34, 34), QLToolsDataSource::NotFound);
    EXPECT_EQ(source.indexOfResourcesForToolType(34, 34), QLToolsDataSource::NotFound);
    EXPECT_TRUE(source.resourcesForToolType(34, 34).isEmpty());
    // Every family a drop-down button or a family key names has a list.
    for (int16_t type : {51, 33, 32, 35, 36, 37, 43, 44, 40}) {
        // Each listed id must lead to the class of its own type, or a key press would jump to
        // another family. Type 51 is compared with the class of 30.
        const QVariantList list = source.resourcesForToolType(type);
        EXPECT_FALSE(list.isEmpty()) << type;
        for (const QVariant& entry : list)
            EXPECT_EQ(QLToolsController::toolClassNameForId(
                          entry.toMap().value(QStringLiteral("toolID")).toLongLong()),
                QLToolsController::toolClassNameForId(type == 51 ? 30 : type))
                << type;
    }
}

} // namespace
