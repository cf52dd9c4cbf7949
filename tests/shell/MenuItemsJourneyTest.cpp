// The menu items that reach the drawing's settings, dialogs and tools, chosen from the menu
// bar of the assembled program, with the drawing made and measured by real mouse input.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "app/view/QLTool.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "ui/controls/QLMainMenuConstants.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

using shell_test::WindowJourneyTest;

class MenuItemsJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        // The window becomes key from the event loop.
        Play({[] {}});
    }

    CDocument* Engine() const { return fDocument->cDocument()->document(); }
    Layer* ActiveLayer() const { return fDocument->cDocument()->activeLayer(); }

    // The menu bar's item with the action and tag, validated as its menus would be when shown.
    QAction* Item(const char* action, qint64 tag)
    {
        for (QMenu* menu : fWindow->menuBar()->findChildren<QMenu*>())
            emit menu->aboutToShow();
        for (MenuItem* item : fWindow->menuBar()->findChildren<MenuItem*>()) {
            if (item->action() == QLatin1String(action) && item->tag() == tag)
                return item;
        }
        return nullptr;
    }

    // Chooses the item when it is enabled; answers whether it was.
    bool Choose(QAction* item)
    {
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        Settle();
        return true;
    }
    bool Choose(const char* action)
    {
        return Choose(MenuAction(fWindow, QString::fromLatin1(action)));
    }

    void Undo() { EXPECT_TRUE(Choose("undo:")); }

    static std::vector<Step> Click(QWidget* view, QPoint at)
    {
        return {Move(view, at), Press(view, at), Release(view, at)};
    }

};

// Each grid, angle-snap and snap-switch change from the menu is one undo step, and Undo puts
// the value back.
TEST_F(MenuItemsJourneyTest, GridAngleSnapAndSnapSwitchesUndo)
{
    CDocument* document = Engine();
    Layer* layer = ActiveLayer();
    ASSERT_NE(layer, nullptr);

    // A grid step other than the current one.
    QAction* grid = nullptr;
    if (auto* gridMenu = fWindow->menuBar()->findChild<QMenu*>(QStringLiteral("setGridMenu")))
        emit gridMenu->aboutToShow();
    for (MenuItem* item : fWindow->menuBar()->findChildren<MenuItem*>()) {
        if (item->action() == QLatin1String("setGrid:") && item->tag() >= 0
            && item->tag() != layer->GetSnapIndex())
            grid = item;
    }
    ASSERT_NE(grid, nullptr);
    const int16_t gridBefore = layer->GetSnapIndex();
    const qint64 gridTag = qobject_cast<MenuItem*>(grid)->tag();
    ASSERT_TRUE(Choose(grid));
    EXPECT_EQ(layer->GetSnapIndex(), gridTag);
    EXPECT_EQ(MenuAction(fWindow, QStringLiteral("undo:"))->text().toStdString(), "Undo Set Grid");
    Undo();
    EXPECT_EQ(layer->GetSnapIndex(), gridBefore);

    const int angleBefore = document->GetAngleSnap();
    const qint64 angle = angleBefore == 45 ? 30 : 45;
    ASSERT_TRUE(Choose(Item("setAngleSnap:", angle)));
    EXPECT_EQ(document->GetAngleSnap(), angle);
    EXPECT_TRUE(Item("setAngleSnap:", angle)->isChecked());
    Undo();
    EXPECT_EQ(document->GetAngleSnap(), angleBefore);

    struct Switch {
        const char* action;
        bool (CDocument::*read)() const;
    };
    for (const Switch& s : {Switch {"toggleSnapToObjects:", &CDocument::IsSnapToObject},
             Switch {"toggleSmartSnap:", &CDocument::IsSmartSnap},
             Switch {"toggleSnapToGuides:", &CDocument::IsSnapToGuides}}) {
        const bool before = (document->*s.read)();
        ASSERT_TRUE(Choose(s.action)) << s.action;
        EXPECT_NE((document->*s.read)(), before) << s.action;
        EXPECT_EQ(
            MenuAction(fWindow, QStringLiteral("undo:"))->text().toStdString(), "Undo Toggle Snap");
        Undo();
        EXPECT_EQ((document->*s.read)(), before) << s.action;
    }
}

// Import Image… asks the file chooser and places the chosen picture in the drawing.
TEST_F(MenuItemsJourneyTest, ImportImageAsksForAFileAndPlacesIt)
{
    const QString path = Temp(QStringLiteral("picture.png"));
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    fFiles.answerOpen({QUrl::fromLocalFile(path)});
    const uint64_t before = Layer::CountShapes(ActiveLayer());

    ASSERT_TRUE(Choose("onImportImage:"));
    ASSERT_EQ(fFiles.openRequests().size(), 1u);
    EXPECT_TRUE(fFiles.openRequests().front().canChooseFiles);
    EXPECT_EQ(fFiles.openRequests().front().title, QStringLiteral("Import Image"));
    EXPECT_EQ(fFiles.openRequests().front().prompt, QStringLiteral("Import"));
    EXPECT_EQ(Layer::CountShapes(ActiveLayer()), before + 1);
}

// Save as Template… prompts for a name and writes the template under it; a cancelled prompt
// writes nothing.
TEST_F(MenuItemsJourneyTest, SaveAsTemplatePromptsAndSavesUnderTheName)
{
    fModal.setHandler([this](QWidget* window, ScriptedModalRunner&) {
        fModalWindows.append(window->objectName());
        if (auto* name = window->findChild<QLineEdit*>(QStringLiteral("templateNameTextField"))) {
            name->setText(QStringLiteral("Site Plan"));
            window->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        }
    });
    ASSERT_TRUE(Choose("saveAsTemplate:"));
    EXPECT_EQ(fModalWindows, QStringList {QStringLiteral("QLSaveAsTemplateWindowController")});
    EXPECT_TRUE(
        QFileInfo::exists(QDir(UserTemplates()).filePath(QStringLiteral("Site Plan.qp70"))));
    // The drawing keeps its own name.
    EXPECT_TRUE(fDocument->fileURL().isEmpty());

    fModal.setHandler([this](QWidget* window, ScriptedModalRunner& runner) {
        fModalWindows.append(window->objectName());
        if (auto* name = window->findChild<QLineEdit*>(QStringLiteral("templateNameTextField"))) {
            name->setText(QStringLiteral("Not Saved"));
            runner.endSheet(window, ModalResponse::Cancel);
        }
    });
    ASSERT_TRUE(Choose("saveAsTemplate:"));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(UserTemplates()).filePath(QStringLiteral("Not Saved.qp70"))));
}

// The dialog items open their windows; Edit Object Info is enabled for a selected shape.
TEST_F(MenuItemsJourneyTest, DialogItemsOpenTheirWindows)
{
    for (const char* action : {"interfaceColors:", "onDocConfig:", "onDrawingSize:"}) {
        fModalWindows.clear();
        ASSERT_TRUE(Choose(action)) << action;
        EXPECT_EQ(fModalWindows.size(), 1) << action;
    }
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(200, 170)));
    ASSERT_EQ(ActiveLayer()->GetSelectionCount(), 1);
    QAction* info = MenuAction(fWindow, QStringLiteral("onEditObjectInfo:"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isEnabled());
}

// View > Grid Type lists dots and lines; the chosen one becomes the drawing's grid type, is
// the one checked, and the shown grid is drawn again in its look.
TEST_F(MenuItemsJourneyTest, GridTypeItemsSwitchAndCheckTheDrawingsType)
{
    CDocument* document = Engine();
    QAction* dots = Item("changeGridType:", 0);
    QAction* lines = Item("changeGridType:", 1);
    ASSERT_TRUE(dots && lines);
    auto* menu = fWindow->menuBar()->findChild<QMenu*>(QStringLiteral("gridTypeMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(dots) && menu->actions().contains(lines));
    EXPECT_EQ(QLMainMenu::menuAt(fWindow->menuBar(), QLMainMenuConstants::ViewMenuNumber),
        menu->parent());
    EXPECT_EQ(dots->text(), QStringLiteral("Dots"));
    EXPECT_EQ(lines->text(), QStringLiteral("Lines"));
    if (!fView->gridLinesVisible()) {
        ASSERT_TRUE(Choose("showHideGridLines:"));
    }

    const qint64 other = document->fAttributes.fGridType == 0 ? 1 : 0;
    for (const qint64 type : {other, 1 - other}) {
        SCOPED_TRACE(type);
        const QImage before = fView->grab().toImage();
        ASSERT_TRUE(Choose(Item("changeGridType:", type)));
        EXPECT_EQ(document->fAttributes.fGridType, type);
        EXPECT_EQ(Item("changeGridType:", 0)->isChecked(), type == 0);
        EXPECT_EQ(Item("changeGridType:", 1)->isChecked(), type == 1);
        QImage after;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                after = fView->grab().toImage();
                return after != before;
            },
            10000));
    }
}

// Include Background Color when Printing switches the print background as one undo step; the
// two ruler kinds are checked by turns.
TEST_F(MenuItemsJourneyTest, PrintBackgroundAndRulerKindsSwitch)
{
    CDocument* document = Engine();
    const uint8_t background = document->fAttributes.fPrintBackground;
    QAction* include = MenuAction(fWindow, QStringLiteral("onIncludeBackGroundWhenPrinting:"));
    ASSERT_NE(include, nullptr);
    EXPECT_EQ(include->isChecked(), background != 0);
    ASSERT_TRUE(Choose(include));
    EXPECT_NE(document->fAttributes.fPrintBackground, background);
    EXPECT_NE(MenuAction(fWindow, QStringLiteral("onIncludeBackGroundWhenPrinting:"))->isChecked(),
        background != 0);
    Undo();
    EXPECT_EQ(document->fAttributes.fPrintBackground, background);

    ASSERT_TRUE(Choose("onStandardRulers:"));
    EXPECT_TRUE(fView->isStandardRulers());
    EXPECT_TRUE(MenuAction(fWindow, QStringLiteral("onStandardRulers:"))->isChecked());
    EXPECT_FALSE(MenuAction(fWindow, QStringLiteral("onScaleRulers:"))->isChecked());
    ASSERT_TRUE(Choose("onScaleRulers:"));
    EXPECT_FALSE(fView->isStandardRulers());
    EXPECT_TRUE(MenuAction(fWindow, QStringLiteral("onScaleRulers:"))->isChecked());
}

// Options > Edit Datum is enabled for one selected shape and picks the datum tool, which then
// titles the item Center Datum.
TEST_F(MenuItemsJourneyTest, EditDatumPicksTheDatumTool)
{
    QAction* datum = MenuAction(fWindow, QStringLiteral("onDatum:"));
    ASSERT_NE(datum, nullptr);
    EXPECT_FALSE(datum->isEnabled());
    EXPECT_EQ(datum->text().toStdString(), "Edit Datum");
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(200, 170)));
    ASSERT_TRUE(Choose("onDatum:"));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), -453);
    EXPECT_EQ(
        MenuAction(fWindow, QStringLiteral("onDatum:"))->text().toStdString(), "Center Datum");
}

// Paste Repeatedly picks the repeated paste tool, and each click pastes the copied shape.
TEST_F(MenuItemsJourneyTest, PasteRepeatedlyPastesAtEachClick)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(170, 160)));
    Layer* layer = ActiveLayer();
    ASSERT_EQ(Layer::CountShapes(layer), 1u);
    ASSERT_TRUE(Choose("copy:"));
    ASSERT_TRUE(Choose("pasteRepeatedly:"));
    std::vector<Step> clicks;
    Append(clicks, Click(fView, QPoint(300, 250)));
    Append(clicks, Click(fView, QPoint(380, 300)));
    Play(std::move(clicks));
    EXPECT_EQ(Layer::CountShapes(layer), 3u);
}

// Layout > Measure picks the measure tool: a drag shows the distance and leaves the drawing
// as it was.
TEST_F(MenuItemsJourneyTest, MeasureShowsTheDistanceOfADrag)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(170, 160)));
    const uint64_t shapes = Layer::CountShapes(ActiveLayer());
    ASSERT_TRUE(Choose(Item("changeTool:", 53)));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), 53);

    QString shown;
    std::vector<Step> steps = Drag(fView, QPoint(300, 300), QPoint(400, 300), 6);
    // Read the distance window while the mouse is still down.
    steps.insert(steps.end() - 1, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("QLMeasureWindowController") && w->isVisible())
                if (auto* field = w->findChild<QLabel*>(QStringLiteral("textField")))
                    shown = field->text();
        }
    });
    Play(std::move(steps));
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(Layer::CountShapes(ActiveLayer()), shapes);
}

// Arrange > Align > Left Edges then a click on the reference shape lines the others up with it.
TEST_F(MenuItemsJourneyTest, AlignLeftEdgesToTheClickedShape)
{
    std::vector<Step> steps = DrawRectangle(fView, QPoint(120, 120), QPoint(170, 160));
    Append(steps, DrawRectangle(fView, QPoint(260, 220), QPoint(320, 260)));
    Play(std::move(steps));
    ASSERT_TRUE(Choose("selectAll:"));
    Layer* layer = ActiveLayer();
    ASSERT_EQ(layer->GetSelectionCount(), 2);
    ASSERT_TRUE(Choose(Item("changeTool:", 1000)));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), 1000);
    Play(Click(fView, QPoint(145, 140)));
    ASSERT_EQ(layer->GetSelectionCount(), 2);
    const double left0 = layer->GetSelection()[0]->GetExtents().left;
    const double left1 = layer->GetSelection()[1]->GetExtents().left;
    EXPECT_NEAR(left0, left1, 0.01);
}

// Arrange > Distribute spreads three shapes evenly by their centres; with one shape it says
// why it cannot.
TEST_F(MenuItemsJourneyTest, DistributeSpreadsTheSelection)
{
    std::vector<Step> steps = DrawRectangle(fView, QPoint(100, 200), QPoint(140, 240));
    Append(steps, DrawRectangle(fView, QPoint(180, 200), QPoint(220, 240)));
    Append(steps, DrawRectangle(fView, QPoint(400, 200), QPoint(440, 240)));
    Play(std::move(steps));
    ASSERT_TRUE(Choose("selectAll:"));
    Layer* layer = ActiveLayer();
    ASSERT_EQ(layer->GetSelectionCount(), 3);
    ASSERT_TRUE(Choose(Item("distribute_pal:", 1006)));
    std::vector<double> centres;
    for (int i = 0; i < 3; ++i) {
        const CoordRect r = layer->GetSelection()[i]->GetExtents();
        centres.push_back((r.left + r.right) / 2);
    }
    std::sort(centres.begin(), centres.end());
    EXPECT_NEAR(centres[1] - centres[0], centres[2] - centres[1], 0.01);
    EXPECT_EQ(fAlerts.count(), 0);

    layer->DeselectAll();
    ASSERT_TRUE(Choose(Item("distribute_pal:", 1006)));
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText.toStdString(),
        "Operation requires a minimum of two objects.");
}

// Arrange > Distribute > Distribute on Line picks its tool; the dragged line spreads the
// shapes evenly along it.
TEST_F(MenuItemsJourneyTest, DistributeOnLineSpreadsAlongTheDraggedLine)
{
    std::vector<Step> steps = DrawRectangle(fView, QPoint(100, 150), QPoint(140, 190));
    Append(steps, DrawRectangle(fView, QPoint(160, 220), QPoint(200, 260)));
    Append(steps, DrawRectangle(fView, QPoint(300, 160), QPoint(340, 200)));
    Play(std::move(steps));
    ASSERT_TRUE(Choose("selectAll:"));
    Layer* layer = ActiveLayer();
    ASSERT_EQ(layer->GetSelectionCount(), 3);
    ASSERT_TRUE(Choose("distributeOnLine:"));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), 6);
    Play(Drag(fView, QPoint(120, 400), QPoint(520, 400), 6));
    std::vector<std::pair<double, double>> centres;
    for (int i = 0; i < 3; ++i) {
        const CoordRect r = layer->GetSelection()[i]->GetExtents();
        centres.emplace_back((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::sort(centres.begin(), centres.end());
    EXPECT_NEAR(centres[0].second, centres[2].second, 0.5);
    EXPECT_NEAR(centres[1].second, centres[2].second, 0.5);
    EXPECT_NEAR(centres[1].first - centres[0].first, centres[2].first - centres[1].first, 0.5);
    EXPECT_GT(centres[2].first - centres[0].first, 100);
}

// Layout > Dimensions > Horizontal: two points and the anchor clicked give a dimension.
TEST_F(MenuItemsJourneyTest, HorizontalDimensionFromTheMenu)
{
    Layer* layer = ActiveLayer();
    const uint64_t before = Layer::CountShapes(layer);
    ASSERT_TRUE(Choose(Item("changeTool:", 540)));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), 540);
    std::vector<Step> steps = Click(fView, QPoint(150, 300));
    Append(steps, Click(fView, QPoint(300, 300)));
    Append(steps, {Move(fView, QPoint(260, 260))});
    Append(steps, Click(fView, QPoint(225, 250)));
    Play(std::move(steps));
    EXPECT_EQ(Layer::CountShapes(layer), before + 1);
}

} // namespace
