/*
 * Drives the layers panel with simulated mouse and keyboard input and compares the table's rows
 * with the document's layers. A test first brings the panel up, finds the table and the add button
 * by object name, adds layers to the one the document starts with, and then works on row 1 or on
 * rows 1 and 2. Input is given as a list of closures that Play runs in order, so points worked out
 * while the list is built are fixed before the first step runs. Results are read back from the
 * cells, the document and the Undo menu item.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLTool.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "ui/panels/QLPPanelLayersViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

using namespace shell_test;

namespace {

class LayersPanelJourneyTest : public WindowJourneyTest {
protected:
    // Shows the Layers tab by a click on it; the layers panel's view.
    QWidget* ShowLayersTab()
    {
        // A missing right panel or tab button ends in a null return instead of a crash, so callers
        // assert the result before they use it.
        auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
        auto* tabButton = rightPanel
            ? rightPanel->findChild<QAbstractButton*>(QStringLiteral("LayersTabButton"))
            : nullptr;
        if (!tabButton)
            return nullptr;
        // The panel is looked up after the click, so it is found even if it is built when its tab
        // first shows.
        Play({Click(tabButton, tabButton->rect().center())});
        return rightPanel->findChild<QWidget*>(QStringLiteral("layersPanel"));
    }
    static Step Click(QWidget* w, QPoint at)
    {
        // The closure keeps a copy of the point but a bare pointer to the widget, which must still
        // exist when the step runs.
        return [w, at] { QTest::mouseClick(w, Qt::LeftButton, {}, at); };
    }
};

// The Layers tab of the right panel: a click on its add button adds a layer, a double-click on
// the new row's name, typing and Return rename it, and Undo in the Edit menu names it back.
TEST_F(LayersPanelJourneyTest, AddRenameByTypingAndUndo)
{
    QWidget* panel = ShowLayersTab();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    auto* table = panel->findChild<QLPPanelLayersTableView*>(QStringLiteral("tableView"));
    auto* add = panel->findChild<QAbstractButton*>(QStringLiteral("addButton"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    CDocument* document = fDocument->cDocument()->document();
    ASSERT_EQ(table->rowCount(), document->GetLayerCount());
    // Asked for before the click: once the new layer exists this name is taken, and the same call
    // would give another.
    const std::string added = MakeUniqueLayerName("Layer-%d", document);

    Play({Click(add, add->rect().center())});
    ASSERT_EQ(document->GetLayerCount(), 2);
    ASSERT_EQ(table->rowCount(), 2);
    Layer* layer = document->GetActiveLayer();
    ASSERT_EQ(layer, document->GetLastLayer());
    EXPECT_EQ(layer->GetName(), added);

    // Rows count from 0, so with two layers row 1 is the one just added.
    auto* nameCell = qobject_cast<QLPLayerNameRowView*>(
        table->cellWidget(1, QLPPanelLayersViewController::kNameColumn));
    ASSERT_NE(nameCell, nullptr);
    EXPECT_EQ(nameCell->layerNameTextField()->text(), QString::fromStdString(added));
    QWidget* viewport = table->viewport();
    // A cell widget is a child of the table's viewport, so its geometry is already in the viewport
    // coordinates that the mouse steps need.
    const QPoint name = nameCell->geometry().center();
    QLineEdit* field = nameCell->layerNameTextField();
    // A real double-click is a press and release followed by the double-click event, hence the
    // first two steps. The text goes to whatever has the focus, so the wait for the name field has
    // to come before the typing.
    Play({Press(viewport, name), Release(viewport, name), DoubleClick(viewport, name),
        Until([field] { return QApplication::focusWidget() == field; }, "the name being edited"),
        TypeIntoFocus(QStringLiteral("Walls")), KeyIntoFocus(Qt::Key_Return)});
    EXPECT_EQ(layer->GetName(), "Walls");
    EXPECT_EQ(nameCell->layerNameTextField()->text(), "Walls");
    EXPECT_FALSE(nameCell->isEditing());

    QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
    ASSERT_NE(undo, nullptr);
    // The item names the newest change, so the rename must lie on top of the adding of the layer.
    EXPECT_EQ(undo->text(), "Undo Rename Layer");
    ASSERT_TRUE(undo->isEnabled());
    // Triggered outside Play, so Settle is called by hand before the results are read.
    undo->trigger();
    Settle();
    EXPECT_EQ(layer->GetName(), added);
    // The cell is the one found before the rename, so this relies on the row keeping its widget
    // through the undo.
    EXPECT_EQ(nameCell->layerNameTextField()->text(), QString::fromStdString(added));
}

// A name edit ended with Return leaves the window as it was: the drawing's menu items answer,
// and a tool button works at its first click, without a click in the drawing first.
TEST_F(LayersPanelJourneyTest, AfterARenameAToolButtonWorksAtTheFirstClick)
{
    QWidget* panel = ShowLayersTab();
    ASSERT_NE(panel, nullptr);
    auto* table = panel->findChild<QLPPanelLayersTableView*>(QStringLiteral("tableView"));
    auto* add = panel->findChild<QAbstractButton*>(QStringLiteral("addButton"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    Play({Move(add, add->rect().center()), Click(add, add->rect().center())});
    ASSERT_EQ(table->rowCount(), 2);
    auto* nameCell = qobject_cast<QLPLayerNameRowView*>(
        table->cellWidget(1, QLPPanelLayersViewController::kNameColumn));
    ASSERT_NE(nameCell, nullptr);
    QWidget* viewport = table->viewport();
    const QPoint name = nameCell->geometry().center();
    QLineEdit* field = nameCell->layerNameTextField();
    Play({Move(viewport, name), Press(viewport, name), Release(viewport, name),
        DoubleClick(viewport, name),
        Until([field] { return QApplication::focusWidget() == field; }, "the name being edited"),
        TypeIntoFocus(QStringLiteral("Doors")), KeyIntoFocus(Qt::Key_Return)});
    ASSERT_EQ(fDocument->cDocument()->document()->GetActiveLayer()->GetName(), "Doors");

    // Checked before any click in the drawing, which would bring the focus back by itself and hide
    // a failure.
    ASSERT_TRUE(WaitForFocus(fView)) << "the keyboard stayed with nobody";
    for (const char* action : {"showHideGridLines:", "onRulers:", "showSize:"}) {
        QAction* item = MenuAction(fWindow, QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        EXPECT_TRUE(item->isEnabled()) << action;
    }

    auto* tools = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
    auto* rect = tools ? tools->findChild<QAbstractButton*>(QStringLiteral("rect")) : nullptr;
    ASSERT_NE(rect, nullptr);
    const QPoint centre = rect->rect().center();
    // Exactly one click: if ending the name edit swallowed it, the tool checked below would not be
    // the current one.
    Play({Move(rect, centre), Press(rect, centre), Release(rect, centre)});
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolType(), 34);
    // The tool draws without another click first.
    const uint64_t before
        = Layer::CountShapes(fDocument->cDocument()->document()->GetActiveLayer());
    // A single drag must add exactly one shape; if its press were used up just to activate the
    // drawing, the count would stay as it was.
    Play(Drag(fView, QPoint(120, 120), QPoint(220, 200)));
    EXPECT_EQ(Layer::CountShapes(fDocument->cDocument()->document()->GetActiveLayer()), before + 1);
}

// Two rows chosen with the mouse and merged through the panel's own menu, opened by a right click.
TEST_F(LayersPanelJourneyTest, MergeTwoRowsFromThePanelsMenu)
{
    QWidget* panel = ShowLayersTab();
    ASSERT_NE(panel, nullptr);
    auto* table = panel->findChild<QLPPanelLayersTableView*>(QStringLiteral("tableView"));
    auto* add = panel->findChild<QAbstractButton*>(QStringLiteral("addButton"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    CDocument* document = fDocument->cDocument()->document();
    // Two clicks on top of the starting layer give three rows, and the new ones are rows 1 and 2.
    Play({Click(add, add->rect().center()), Click(add, add->rect().center())});
    ASSERT_EQ(table->rowCount(), 3);

    QWidget* viewport = table->viewport();
    // Aims at the count column, away from the name fields, and gives a point in viewport
    // coordinates.
    auto rowPoint = [table](int row) {
        return table
            ->visualRect(table->model()->index(row, QLPPanelLayersViewController::kCountColumn))
            .center();
    };
    Play({Click(viewport, rowPoint(1)),
        [viewport, at = rowPoint(2)] {
            // Ctrl adds row 2 to the choice; a plain click would replace row 1 and leave nothing
            // to merge it with.
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at);
        },
        [viewport, at = rowPoint(2)] {
            // A right click, and the menu request the window system makes of it.
            QTest::mouseClick(viewport, Qt::RightButton, {}, at);
            // QTest delivers just the mouse events, so the menu request is built by hand, with the
            // point in both widget and screen coordinates.
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &request);
        }});
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* merge = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Merge Layers"))
            merge = action;
    ASSERT_NE(merge, nullptr);
    ASSERT_TRUE(merge->isEnabled());
    // The geometry of an action is relative to its menu, so its centre can be clicked on the menu
    // directly.
    Play({Click(menu, menu->actionGeometry(merge).center())});

    // Three layers, with two of them merged into one, leave two.
    EXPECT_EQ(document->GetLayerCount(), 2);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(document->GetLastLayer()->GetName(), "Merged Layer-1");
    EXPECT_EQ(document->GetActiveLayer(), document->GetLastLayer());
    QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Merge Layers");
}

} // namespace
