/*
 * Checks the two ways a window offers its side tools, as panels inside the window or as separate
 * palettes run by a shared manager, and the options bar that slides in for some tools. The fixture
 * installs a fake manager and the panel factories before a window is opened. Tests send menu
 * actions to the controller and read the results from item titles, layout constants and the fakes'
 * logs. A change of mode travels through the manager's notification, on which the controller
 * removes or rebuilds its panels.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/PanelFactories.h"
#include "app/view/QLTool.h"
#include "platform/appkit/ActionSender.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformNotificationCenter.h"

using namespace view_test;

namespace {

// Joins the two roles the window needs in a left panel, a view controller and a holder of
// sections, and records what it is told.
class FakeLeftPanel : public ViewController, public QLSidePanel {
public:
    FakeLeftPanel() { setView(new QWidget()); }
    void restoreExpandedSections() override { ++fRestored; }
    void saveExpandedSections() override { ++fSaved; }
    void setSectionExpanded(const QString& id, bool expanded) override
    {
        // An opened section is logged with a plus and a closed one with a minus, as in "Drafting
        // Tools-".
        fSections.push_back(id + (expanded ? "+" : "-"));
    }
    int fRestored = 0;
    int fSaved = 0;
    QStringList fSections;
};

// Two bases, as the real manager has: the notification's object, the whole manager, is not at
// the address of its manager base.
class FakePalettes : public QObject, public DocumentPalettesManager {
public:
    bool palettesDisplay() const override { return fDisplay; }
    void setPalettesDisplay(bool display) override
    {
        // Stored before the notification goes out, so that an observer asking for the mode in its
        // handler gets the new one.
        fDisplay = display;
        AppKitServices::notificationCenter().post(
            QStringLiteral("PalettesDisplayDidChangeNotification"), this);
    }
    void setGlobalContext(QLPDocumentGlobalContextDataSource* c) override { fContext = c; }
    QLPDocumentGlobalContextDataSource* globalContext() const override { return fContext; }
    void updatePalettesVisibility() override { }
    void dismissPalettesWithDelay(double) override { }
    QStringList visiblePaletteIdentifiers() const override { return fVisible; }
    void showPalettes() override { fLog << "show"; }
    void showPalettes(const QStringList& ids) override { fLog << "show " + ids.join(','); }
    void hideAllPalettes() override { fLog << "hide"; }
    bool closePaletteWithIdentifier(const QString& id) override
    {
        fLog << "close " + id;
        // True only if the palette was showing, as set by the test; the list itself is not changed
        // by closing.
        return fVisible.contains(id);
    }
    void updateClosedPalettes(const QString& id, bool open) override
    {
        fLog << QStringLiteral("closed %1 %2").arg(id).arg(open);
    }
    QStringList paletteIdentifiers(int side) const override
    {
        // Side 0 holds the left palettes, and any other value gives the right ones.
        return side == 0 ? QStringList {"Drafting Tools", "Dimension Tools"}
                         : QStringList {"Properties", "Layers", "Swatches"};
    }
    bool validateMenuItem(UserInterfaceItem&) override { return true; }

    bool fDisplay = false;
    QLPDocumentGlobalContextDataSource* fContext = nullptr;
    QStringList fVisible;
    QStringList fLog;
};

class SidePanelsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The manager and both factories must be in place before a test opens its window, because
        // the panels are made along with it.
        DocumentPalettesManager::setShared(&fPalettes);
        fRegistry.registerFactory(QString::fromLatin1(kLeftPanelControllerIdentifier), [this] {
            auto* panel = new FakeLeftPanel();
            // Updated whenever the factory runs, so after a change of mode it points to the new
            // panel and not to the first.
            fLeft = panel;
            return panel;
        });
        fRegistry.registerFactory(QString::fromLatin1(kRightPanelControllerIdentifier), [] {
            auto* panel = new ViewController();
            panel->setView(new QWidget());
            return panel;
        });
    }
    void TearDown() override
    {
        // Closes the windows while the shared manager is still set, then withdraws the pointer
        // before the member it refers to is destroyed.
        WindowFixture::TearDown();
        DocumentPalettesManager::setShared(nullptr);
    }
    // Validation rewrites the item's title, so a "?" coming back would mean that the controller
    // left it alone. If the controller gives no answer, the item counts as enabled.
    QString TitleOf(QLPDocumentViewController* c, const char* action, bool* enabled = nullptr)
    {
        MenuItem item(QStringLiteral("?"), QString::fromLatin1(action));
        const std::optional<bool> answer = c->validateMenuItem(item);
        if (enabled)
            *enabled = answer.value_or(true);
        return item.title();
    }
    void Perform(QLPDocumentViewController* c, const char* action)
    {
        c->tryToPerform(QString::fromLatin1(action), ActionSender());
    }

    FakePalettes fPalettes;
    // A QPointer turns null when the panel is deleted, which happens while the window lives on in
    // palettes mode.
    QPointer<FakeLeftPanel> fLeft;
};

} // namespace

TEST_F(SidePanelsTest, ShowOrHideAllFollowsBothPanelsInPanelsMode)
{
    QLPDocumentViewController* c = OpenWindow();
    ASSERT_TRUE(c->leftPanelViewController() && c->rightPanelViewController());
    EXPECT_TRUE(c->isLeftPanelVisible());
    // The constant is the panel's offset at the right edge: 0 when it is in place, -275 when it is
    // pushed out of view.
    EXPECT_EQ(c->rightPaletteTrailingConstant(), 0);
    EXPECT_EQ(fLeft->fRestored, 1);
    EXPECT_EQ(TitleOf(c, "showHidePalettes:"), QStringLiteral("Hide Panels"));
    EXPECT_EQ(TitleOf(c, "displayAllPalettes:"), QStringLiteral("Display All Panels"));
    EXPECT_EQ(TitleOf(c, "onSwitchPalettes:"), QStringLiteral("Switch to Palettes"));

    Perform(c, "showHideLeftPalettes:");
    EXPECT_FALSE(c->isLeftPanelVisible());
    // One visible panel is enough for the title to say Hide. The action then hides the remaining
    // right panel and does not bring the left one back; only with both hidden does it show them.
    EXPECT_EQ(TitleOf(c, "showHidePalettes:"), QStringLiteral("Hide Panels"));
    Perform(c, "showHidePalettes:");
    EXPECT_FALSE(c->isLeftPanelVisible());
    EXPECT_EQ(c->rightPaletteTrailingConstant(), -275);
    EXPECT_EQ(TitleOf(c, "showHidePalettes:"), QStringLiteral("Show Panels"));
    Perform(c, "showHidePalettes:");
    EXPECT_TRUE(c->isLeftPanelVisible());
    EXPECT_EQ(c->rightPaletteTrailingConstant(), 0);
}

TEST_F(SidePanelsTest, MissingRightPanelKeepsItsSideHidden)
{
    // Must come before the window opens, so that no right panel is ever made.
    fRegistry.unregisterFactory(QString::fromLatin1(kRightPanelControllerIdentifier));
    QLPDocumentViewController* c = OpenWindow();
    EXPECT_EQ(c->rightPanelViewController(), nullptr);
    c->setPanel(2, false, false);
    Perform(c, "showHideRightPalettes:");
    // The action finds no panel to show, so the side stays pushed out instead of opening an empty
    // strip.
    EXPECT_EQ(c->rightPaletteTrailingConstant(), -275);
    // Starts as true, so the false below can only come from the validation.
    bool enabled = true;
    TitleOf(c, "showHideRightPalettes:", &enabled);
    EXPECT_FALSE(enabled);
}

TEST_F(SidePanelsTest, SwitchingModesRemovesAndRecreatesThePanels)
{
    QLPDocumentViewController* c = OpenWindow();
    Perform(c, "onSwitchPalettes:");
    EXPECT_TRUE(fPalettes.fDisplay);
    EXPECT_EQ(c->leftPanelViewController(), nullptr);
    EXPECT_EQ(c->rightPanelViewController(), nullptr);
    EXPECT_FALSE(c->isLeftPanelVisible());
    EXPECT_EQ(TitleOf(c, "onSwitchPalettes:"), QStringLiteral("Switch to Single Screen"));
    EXPECT_EQ(TitleOf(c, "displayAllPalettes:"), QStringLiteral("Display All Palettes"));
    EXPECT_EQ(TitleOf(c, "showHidePalettes:"), QStringLiteral("Show Palettes"));
    // In palettes mode the title follows the manager's list of visible palettes, not the window's
    // panels.
    fPalettes.fVisible = QStringList {"Layers"};
    EXPECT_EQ(TitleOf(c, "showHidePalettes:"), QStringLiteral("Hide Palettes"));
    Perform(c, "showHidePalettes:");
    EXPECT_EQ(fPalettes.fLog.last(), QStringLiteral("hide"));
    Perform(c, "displayAllPalettes:");
    // One call for each side, the left palettes first, so the last two log entries are compared
    // together.
    EXPECT_EQ(fPalettes.fLog.mid(fPalettes.fLog.size() - 2),
        (QStringList {"show Drafting Tools,Dimension Tools", "show Properties,Layers,Swatches"}));

    // A notification from anyone else is ignored.
    AppKitServices::notificationCenter().post(
        QStringLiteral("PalettesDisplayDidChangeNotification"));
    EXPECT_EQ(c->leftPanelViewController(), nullptr);

    // This time the manager itself is the sender, so the controller acts on it and builds the
    // panels again.
    fPalettes.setPalettesDisplay(false);
    ASSERT_TRUE(c->leftPanelViewController() && c->rightPanelViewController());
    // The factory made a new fake, whose own count starts at zero, so one restore is expected and
    // not two.
    EXPECT_EQ(fLeft->fRestored, 1);
    EXPECT_TRUE(c->isLeftPanelVisible());
}

TEST_F(SidePanelsTest, PaletteItemsInPanelsMode)
{
    QLPDocumentViewController* c = OpenWindow();
    // Hands the item back along with the answer, because validation also sets its state and
    // whether it is hidden.
    const auto validate = [c](const char* identifier, bool* enabled) {
        auto item
            = std::make_unique<MenuItem>(QStringLiteral("x"), QStringLiteral("onTogglePalette:"));
        item->setIdentifier(QString::fromLatin1(identifier));
        *enabled = c->validateMenuItem(*item).value_or(true);
        return item;
    };
    bool enabled = true;
    auto right = validate("Layers", &enabled);
    // In panels mode a palette of the right side is shown as checked but cannot be switched from
    // the menu.
    EXPECT_FALSE(enabled);
    EXPECT_EQ(right->state(), ControlState::On);
    auto unknown = validate("Nothing", &enabled);
    // An identifier found on neither side hides its item altogether.
    EXPECT_TRUE(unknown->isHidden());
    auto none = validate("", &enabled);
    EXPECT_FALSE(enabled);

    // A left-side item toggles the section of the left panel.
    MenuItem drafting(QStringLiteral("x"), QStringLiteral("onTogglePalette:"));
    drafting.setIdentifier(QStringLiteral("Drafting Tools"));
    // A checked item means that the section is open, so the toggle must close it.
    drafting.setState(ControlState::On);
    c->onTogglePalette(ActionSender::fromItem(&drafting));
    EXPECT_EQ(fLeft->fSections, QStringList {"Drafting Tools-"});
}

TEST_F(SidePanelsTest, ToolOptionsBarSlidesOncePerChange)
{
    QLPDocumentViewController* c = OpenWindow();
    // A negative constant places the bar above the top edge, out of sight.
    EXPECT_LT(c->topToolOptionTopConstant(), 0);
    c->setTopToolOptionsVisible(true);
    // Repeated on purpose: asking for the state the bar already has must not start another slide.
    c->setTopToolOptionsVisible(true);
    EXPECT_EQ(c->toolOptionsSlides(), 1);
    EXPECT_EQ(c->topToolOptionTopConstant(), 0);
    EXPECT_TRUE(c->scrollView()->headerVisible());
    c->setTopToolOptionsVisible(false);
    EXPECT_EQ(c->toolOptionsSlides(), 2);
    EXPECT_FALSE(c->scrollView()->headerVisible());
}

TEST_F(SidePanelsTest, ToolOptionsBarFollowsTheCurrentToolAndMakesRoomAboveTheRuler)
{
    int made = 0;
    // Counts how often the options panel is built, to tell a panel that is kept from one that is
    // made again.
    fRegistry.registerFactory(QStringLiteral("parallelTool"), [&made] {
        ++made;
        auto* panel = new ViewController();
        panel->setView(new QWidget());
        panel->view()->setObjectName(QStringLiteral("parallelOptions"));
        return panel;
    });
    QLPDocumentViewController* c = OpenWindow();
    QLToolsPropertiesContainerViewController* bar = c->toolOptionsContainer();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->globalContextDataSource(), c->globalContextDataSource());
    QWidget* barView = c->topToolOptionsView();
    QWidget* ruler = c->scrollView()->horizontalRulerView();
    // The bar and its separator together: the distance the ruler moves down, and how far above the
    // top the bar waits when hidden.
    const int h = barView->height() + c->topToolOptionsSeparatorView()->height();
    const auto changeTool = [c](int64_t id) {
        // A new tool object each time, so choosing 43 twice tests two tools that share an id, not
        // one tool announced twice.
        auto tool = std::make_shared<QLTool>(c->documentView(), c->frame());
        tool->setToolId(id);
        // The view gets the tool before the notification is posted, so whoever reacts finds the
        // new tool already current.
        c->documentView()->setCurrentTool(tool);
        AppKitServices::notificationCenter().post(
            QStringLiteral("DocumentToolDidChange"), tool.get());
        // Runs the events still queued, so that positions and sizes can be read straight
        // afterwards.
        QCoreApplication::processEvents();
    };
    const int scrollTop = c->scrollView()->y();
    // The ruler may be missing, so its checks are made only when it exists.
    const int rulerTop = ruler ? ruler->y() : 0;

    changeTool(43);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(bar->lastPresentedSegueId(), QStringLiteral("parallelTool"));
    ASSERT_TRUE(bar->presentedViewController());
    EXPECT_EQ(bar->presentedViewController()->view()->parentWidget(), barView);
    EXPECT_TRUE(barView->isVisible());
    // The bar lies over the top of the scroll view, which keeps its place; the header strip
    // pushes the ruler down under the bar.
    EXPECT_EQ(barView->geometry().top(), scrollTop);
    EXPECT_EQ(barView->width(), c->scrollView()->width());
    EXPECT_EQ(c->scrollView()->y(), scrollTop);
    if (ruler) {
        EXPECT_EQ(ruler->y(), rulerTop + h);
    }

    // Another tool of the same options, then one without: the bar slides away once.
    changeTool(43);
    // Both tools use the same options, so the panel stays: the factory is not called again and the
    // bar does not slide.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(c->toolOptionsSlides(), 1);
    changeTool(30);
    EXPECT_EQ(bar->presentedViewController(), nullptr);
    EXPECT_EQ(bar->lastPresentedSegueId(), std::nullopt);
    EXPECT_EQ(c->toolOptionsSlides(), 2);
    // Fully slid out, the bar lies its whole height and that of the separator above the top edge.
    EXPECT_EQ(c->topToolOptionsBarTop(), -h);
    EXPECT_FALSE(barView->isVisible());
    if (ruler) {
        EXPECT_EQ(ruler->y(), rulerTop);
    }

    // A tool whose options panel the program lacks keeps the bar hidden.
    changeTool(44);
    // The identifier is recorded even though no factory is registered for it. With no panel to
    // present the bar has no reason to appear, and the number of slides stays at two.
    EXPECT_EQ(bar->lastPresentedSegueId(), QStringLiteral("regularPolygon"));
    EXPECT_EQ(bar->presentedViewController(), nullptr);
    EXPECT_EQ(c->toolOptionsSlides(), 2);
}

TEST(ToolOptionsContainerTest, ToolTypesChooseTheirOptionsPanels)
{
    using C = QLToolsPropertiesContainerViewController;
    EXPECT_EQ(C::segueIdentifierForToolType(43), QStringLiteral("parallelTool"));
    EXPECT_EQ(C::segueIdentifierForToolType(44), QStringLiteral("regularPolygon"));
    EXPECT_EQ(C::segueIdentifierForToolType(46), QStringLiteral("starTool"));
    // The linear dimension tool has the mode; the centre mark has no arrows to set.
    EXPECT_EQ(C::segueIdentifierForToolType(540), QStringLiteral("lineDimensionTool"));
    EXPECT_EQ(C::segueIdentifierForToolType(544), QStringLiteral("dimensionTool"));
    EXPECT_EQ(C::segueIdentifierForToolType(547), QStringLiteral("dimensionTool"));
    // 45 and 546 lie between ids that do have options, so the choice cannot be made by ranges of
    // ids. Zero and a negative id must give no panel either.
    for (int64_t other : {45, 30, -431, 0, 546, 53})
        EXPECT_EQ(C::segueIdentifierForToolType(other), std::nullopt) << other;
}
