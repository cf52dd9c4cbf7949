/*
 * Drives a layers panel through its commands, cell widgets, menu and drag data, then compares what
 * its rows show with the layer list of the drawing. A typical test grows the drawing to a known
 * number of layers, acts on the panel or the engine, and calls EndAction so that the undo group
 * closes and pending refreshes run before anything is checked. The title of the undo menu item
 * tells whether an action was registered, and the recorded alerts tell whether the user was asked.
 * Tests share no state, since SetUp opens a window and a panel for each one.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/document/CScaleTable.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/CreateNewLayerUndoInfo.h"
#include "engine/undo/GroupUndoCommands.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/DragSimulation.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/MenuItem.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPPanelLayersViewController.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTest>

using namespace view_test;

namespace {

using State = QLPLayerVisibilityRowView::VisibilityState;

// The layers panel on its own beside an open drawing window, following that window's drawing.
class LayersPanelTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fWindow = OpenWindow();
        fPanel = std::make_unique<QLPPanelLayersViewController>();
        // The window has to be open by now, because the panel finds its drawing through the
        // window's data source.
        fPanel->setGlobalContextDataSource(fWindow->globalContextDataSource());
        fPanel->view()->resize(360, 300);
        fPanel->view()->show();
        // Lets the work queued by opening and showing finish, so that a test starts from a settled
        // panel.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel goes before the base class takes down its part, since it still follows the
        // window's data source. Left to the destructor, it would outlive TearDown.
        fPanel.reset();
        WindowFixture::TearDown();
    }

    // Taken from the panel, while Undo() starts from the fixture's Document(). The tests rely on
    // both being the same drawing.
    CDocument* Doc() const { return fPanel->cDocument(); }
    UndoManager& Undo() const { return *Document()->undoManager(); }
    // Closes the event's undo group, as the end of a user's action does.
    void EndAction() { QCoreApplication::processEvents(); }
    Layer* LayerAt(int row) const { return fPanel->currentDocumentLayerAtIndex(row); }
    // Walks the engine's own linked list from the first layer, without asking the panel. That
    // makes it an independent reference for RowNames().
    QStringList LayerNames() const
    {
        QStringList names;
        for (Layer* l = Doc()->GetFirstLayer(); l; l = l->GetNext())
            names << QString::fromStdString(l->GetName());
        return names;
    }
    // Reads the text fields the user sees, so equality with LayerNames() proves that the rows have
    // the right number, order and wording. Every row needs a name cell, as the result of Cell is
    // used unchecked.
    QStringList RowNames() const
    {
        QStringList names;
        for (int row = 0; row < fPanel->tableView()->rowCount(); ++row)
            names << Cell<QLPLayerNameRowView>(row)->layerNameTextField()->text();
        return names;
    }
    // The view type selects the column at compile time, and a type not listed falls through to the
    // count column. The result is null when the row is out of range or the cell holds another kind
    // of widget, and most callers use it without a check.
    template <typename View> View* Cell(int row) const
    {
        int column = -1;
        if constexpr (std::is_same_v<View, QLPLayerActivateRowView>)
            column = QLPPanelLayersViewController::kActivateColumn;
        else if constexpr (std::is_same_v<View, QLPLayerVisibilityRowView>)
            column = QLPPanelLayersViewController::kVisibilityColumn;
        else if constexpr (std::is_same_v<View, QLPLayerNameRowView>)
            column = QLPPanelLayersViewController::kNameColumn;
        else if constexpr (std::is_same_v<View, QLPLayerScaleRowView>)
            column = QLPPanelLayersViewController::kScaleColumn;
        else
            column = QLPPanelLayersViewController::kCountColumn;
        return qobject_cast<View*>(fPanel->tableView()->cellWidget(row, column));
    }
    QString CountAt(int row) const
    {
        return Cell<QLPLayerCountRowView>(row)->objectCountTextField()->text();
    }
    // Adds layers through the engine until the drawing has n.
    void GrowTo(int n)
    {
        // The name takes the count before the addition: growing from one layer to three adds "L1"
        // and then "L2". Nothing is added when the drawing already has n layers or more.
        while (Doc()->GetLayerCount() < n)
            DocumentUndoManager(Doc())->PerformUndoInfo(
                new CreateNewLayerUndoInfo(Doc(), "L" + std::to_string(Doc()->GetLayerCount())));
        EndAction();
    }
    // The given rows become the whole selection, because the old one is cleared first. An empty
    // list just clears it.
    void SelectRows(const QList<int>& rows)
    {
        QItemSelectionModel* selection = fPanel->tableView()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(fPanel->tableView()->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool Enabled(const char* action)
    {
        // Asks the panel in the way a menu would, with an item that carries only the action's
        // name. When the panel gives no answer for an action, it counts as enabled.
        MenuItem item(QString(), QString::fromLatin1(action));
        return fPanel->validateUserInterfaceItem(item).value_or(true);
    }
    // The caller owns the returned data, so the tests put it in a unique_ptr.
    QMimeData* DragOf(int row) { return fPanel->mimeDataForRows({row}); }

    QLPDocumentViewController* fWindow = nullptr;
    std::unique_ptr<QLPPanelLayersViewController> fPanel;
};

// Each row gets one kind of content: a group counts its members, a combined shape counts once, and
// value labels do not count at all.
TEST_F(LayersPanelTest, CountsObjectsOfGroupsMetaPolygonsAndValueLabels)
{
    GrowTo(3);
    Layer* grouped = LayerAt(0);
    for (int i = 0; i < 3; ++i)
        AddLine(grouped, 10 + 10 * i, 10, 10 + 10 * i, 80);
    // Grouping works on the layer's selection, so all three lines are selected first.
    for (CQLShape* s = grouped->GetFirstShape(); s; s = s->fNext)
        grouped->SelectShape(s, false);
    int cannot = 0;
    ASSERT_NE(GroupSelectionWithUndo(grouped, false, &cannot), nullptr);

    Layer* combined = LayerAt(1);
    auto* meta = new CQLMetaPolyShape;
    // The two lines share the corner (10, 100) and become members of one shape, hence the expected
    // count of 1 and not 2.
    meta->AppendMember(AddLine(combined, 10, 10, 10, 100));
    meta->AppendMember(AddLine(combined, 10, 100, 60, 100));
    combined->AddShape(meta, nullptr, Layer::kAddInFront, true);

    Layer* labels = LayerAt(2);
    labels->AddShape(new CQLArea, nullptr, Layer::kAddInFront, true);
    labels->AddShape(new CQLPerimeter, nullptr, Layer::kAddInFront, true);
    // The counts follow the layers once the burst of changes is over.
    EndAction();

    // Three grouped lines give 3, the combined shape gives 1, and the area and perimeter labels
    // give 0.
    EXPECT_EQ(CountAt(0), "3");
    EXPECT_EQ(CountAt(1), "1");
    EXPECT_EQ(CountAt(2), "0");
}

TEST_F(LayersPanelTest, ABurstOfNewShapesRefreshesTheCountOnce)
{
    Layer* layer = Doc()->GetFirstLayer();
    DelayedCalls& calls = AppKitServices::delayedCalls();
    // Other calls may already be waiting, so the test measures the increase and not the total.
    const int pending = calls.pendingCount();
    for (int i = 0; i < 200; ++i)
        AddLine(layer, 10, 10 + i, 50, 10 + i);
    // Must be read before EndAction, which lets the waiting refresh run. 200 additions leave one
    // more call pending, not 200.
    EXPECT_EQ(calls.pendingCount(), pending + 1);
    EndAction();
    EXPECT_EQ(CountAt(0), "200");
}

TEST_F(LayersPanelTest, RemovingAsksOnlyWhenALayerHoldsObjects)
{
    GrowTo(3);
    // Row 0 now holds a real object, row 1 only a label, and row 2 nothing. These are the cases
    // the question depends on.
    AddLine(LayerAt(0), 10, 10, 10, 80);
    LayerAt(1)->AddShape(new CQLArea, nullptr, Layer::kAddInFront, true);
    EndAction();
    const QString name = QString::fromStdString(LayerAt(0)->GetName());

    // Only value labels: no question.
    SelectRows({1});
    fPanel->removeLayer();
    EndAction();
    EXPECT_EQ(fAlerts.count(), 0);
    EXPECT_EQ(Doc()->GetLayerCount(), 2);
    EXPECT_EQ(RowNames(), LayerNames());
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Remove Layer");

    // Cancelled: nothing changes.
    fAlerts.answer(QStringLiteral("Cancel"));
    // The answer is set before removeLayer is called, because the alert is answered during that
    // call.
    SelectRows({0});
    fPanel->removeLayer();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("Are you sure you want to delete the layer \"%1\"?").arg(name));
    EXPECT_EQ(fAlerts.last().alert.informativeText, "This layer contains shapes.");
    EXPECT_EQ(fAlerts.last().alert.buttons, QStringList({"Delete", "Cancel"}));
    EXPECT_EQ(Doc()->GetLayerCount(), 2);

    // Every row selected: the last layers are never removed.
    SelectRows({0, 1});
    // The menu validation, the button and the command itself are checked separately, since a
    // direct call to removeLayer bypasses the first two.
    EXPECT_FALSE(Enabled("removeLayer:"));
    EXPECT_FALSE(fPanel->removeButton()->isEnabled());
    fPanel->removeLayer();
    EXPECT_EQ(Doc()->GetLayerCount(), 2);

    // Undo puts the removed layer back in its row.
    Undo().undo();
    // The cancelled and the refused removal registered nothing, so a single undo reaches the
    // removal of the label layer and the count goes from 2 to 3.
    EXPECT_EQ(Doc()->GetLayerCount(), 3);
    EXPECT_EQ(RowNames(), LayerNames());
}

TEST_F(LayersPanelTest, AddTakesTheFirstFreeNameAndStopsAtFive)
{
    // With "Layer-1" and "Layer-3" taken, the gap at 2 is the first free name. The new layer still
    // goes to the end, so names and row order differ.
    Doc()->GetFirstLayer()->SetName("Layer-1");
    GrowTo(2);
    LayerAt(1)->SetName("Layer-3");

    fPanel->addLayer();
    EndAction();
    EXPECT_EQ(RowNames(), QStringList({"Layer-1", "Layer-3", "Layer-2"}));
    EXPECT_EQ(fPanel->activeLayerIndex(), 2);
    // Adding also activates: the mark has to move to the new row and leave the old one.
    EXPECT_TRUE(Cell<QLPLayerActivateRowView>(2)->layerActivateButton()->isToggled());
    EXPECT_FALSE(Cell<QLPLayerActivateRowView>(0)->layerActivateButton()->isToggled());
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Add Layer");

    // Three layers plus two reach the limit of five.
    for (int i = 0; i < 2; ++i) {
        fPanel->addLayer();
        EndAction();
    }
    EXPECT_EQ(Doc()->GetLayerCount(), 5);
    EXPECT_FALSE(fPanel->addButton()->isEnabled());
    EXPECT_FALSE(Enabled("addLayer:"));
    // Called directly, past the disabled button and menu item, the command must still refuse a
    // sixth layer.
    fPanel->addLayer();
    EXPECT_EQ(Doc()->GetLayerCount(), 5);

    // The removal's notification enables it again.
    Undo().undo();
    EXPECT_EQ(Doc()->GetLayerCount(), 4);
    EXPECT_TRUE(fPanel->addButton()->isEnabled());
    EXPECT_EQ(RowNames(), LayerNames());
}

TEST_F(LayersPanelTest, MergesOnlyLayersOfTheSameScale)
{
    GrowTo(3);
    AddLine(LayerAt(1), 10, 10, 10, 80);
    AddLine(LayerAt(2), 20, 10, 20, 80);
    // Row 2 alone gets another scale, so rows 1 and 2 cannot be merged while rows 0 and 1 can.
    ASSERT_TRUE(LayerAt(2)->SetScale(LongRatio {1, 2}));
    EndAction();
    // Kept to show later that the refused merge registered no undo action.
    const QString title = Undo().undoMenuItemTitle();

    // The panel's menu is validated by the panel.
    QMenu* menu = fPanel->layersMenu();
    // Finds an item by its action and not by its visible text; null means the menu has no such
    // item.
    auto item = [menu](const char* action) -> QAction* {
        for (QAction* a : menu->actions())
            if (auto* m = qobject_cast<MenuItem*>(a); m && m->action() == QLatin1String(action))
                return a;
        return nullptr;
    };
    ASSERT_NE(item("mergeLayers:"), nullptr);
    SelectRows({1});
    // The menu is never opened here, so the signal that makes the panel validate its items is sent
    // by hand. It has to be repeated after each change of selection.
    emit menu->aboutToShow();
    EXPECT_FALSE(item("mergeLayers:")->isEnabled());
    EXPECT_TRUE(item("renameLayer:")->isEnabled());
    SelectRows({1, 2});
    emit menu->aboutToShow();
    // The menu looks only at how many rows are selected. Differing scales still leave the item
    // enabled, and the command itself reports them with an alert.
    EXPECT_TRUE(item("mergeLayers:")->isEnabled());
    EXPECT_FALSE(item("renameLayer:")->isEnabled());
    fPanel->mergeLayers();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(
        fAlerts.last().alert.messageText, "You can only merge layers that have the same scale.");
    EXPECT_EQ(Doc()->GetLayerCount(), 3);
    EXPECT_EQ(Undo().undoMenuItemTitle(), title);

    SelectRows({0, 1});
    fPanel->mergeLayers();
    EndAction();
    EXPECT_EQ(Doc()->GetLayerCount(), 2);
    EXPECT_EQ(RowNames(), LayerNames());
    EXPECT_EQ(LayerNames().front(), "Merged Layer-1");
    // Row 0 was empty and row 1 held one line, so the merged layer holds 1.
    EXPECT_EQ(CountAt(0), "1");
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Merge Layers");
}

TEST_F(LayersPanelTest, RenamesThroughTheFieldAndRefusesATakenName)
{
    GrowTo(2);
    const QStringList before = LayerNames();
    SelectRows({0});
    fPanel->renameLayer();
    QLPLayerNameRowView* field = Cell<QLPLayerNameRowView>(0);
    ASSERT_TRUE(field->isEditing());

    field->layerNameTextField()->setText(before[1]);
    // Stands in for the user leaving the field; setting the text alone does not commit the name.
    field->controlTextDidEndEditing();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(
        fAlerts.last().alert.messageText, "That name is already taken. Please choose another one.");
    // A refused name must leave both sides as they were: the field goes back to the old text and
    // the layers keep their names.
    EXPECT_EQ(field->layerNameTextField()->text(), before[0]);
    EXPECT_EQ(LayerNames(), before);

    // Row 0 is still selected and its cell is still the same widget, so the second attempt goes on
    // with the same pointer.
    fPanel->renameLayer();
    field->layerNameTextField()->setText("Walls");
    field->controlTextDidEndEditing();
    EndAction();
    EXPECT_EQ(LayerNames().front(), "Walls");
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Rename Layer");
    Undo().undo();
    EXPECT_EQ(RowNames(), before);
}

TEST_F(LayersPanelTest, VisibilityStepsOnWithoutUndoAndSparesTheActiveLayer)
{
    GrowTo(3);
    // The newest layer is the active one.
    ASSERT_EQ(fPanel->activeLayerIndex(), 2);
    EXPECT_FALSE(Cell<QLPLayerVisibilityRowView>(2)->layerVisibilityButton()->isEnabled());
    const QString title = Undo().undoMenuItemTitle();

    QLPLayerVisibilityRowView* cell = Cell<QLPLayerVisibilityRowView>(0);
    EXPECT_EQ(cell->visibilityState(), State::Visible);
    // One full round of three clicks: visible, grayed, hidden and visible again. Every step is
    // checked in the cell and in the layer's own flags, so that the two cannot drift apart.
    for (State next : {State::Grayed, State::Hidden, State::Visible}) {
        QTest::mouseClick(cell->layerVisibilityButton(), Qt::LeftButton);
        EXPECT_EQ(cell->visibilityState(), next);
        EXPECT_EQ(QLPLayerVisibilityRowView::stateForLayerFlags(LayerAt(0)->GetFlags()), next);
    }
    EXPECT_EQ(Undo().undoMenuItemTitle(), title);

    // Commands over the selected rows.
    SelectRows({0, 1});
    // A command is offered only if it would change something: both rows are visible, so showing is
    // off and graying is on. After hideLayer it is the other way round for showing and hiding.
    EXPECT_FALSE(Enabled("showLayer:"));
    EXPECT_TRUE(Enabled("grayLayer:"));
    fPanel->hideLayer();
    EXPECT_EQ(Cell<QLPLayerVisibilityRowView>(1)->visibilityState(), State::Hidden);
    EXPECT_TRUE(Enabled("showLayer:"));
    EXPECT_FALSE(Enabled("hideLayer:"));
    SelectRows({1, 2});
    // Row 1 is hidden and could be shown, but row 2 is the active layer, and its presence in the
    // selection disables all three commands.
    for (const char* action : {"showLayer:", "grayLayer:", "hideLayer:"})
        EXPECT_FALSE(Enabled(action)) << action;
}

TEST_F(LayersPanelTest, ActivatingRegistersAChangeEvenForTheActiveLayer)
{
    GrowTo(2);
    QTest::mouseClick(Cell<QLPLayerActivateRowView>(0)->layerActivateButton(), Qt::LeftButton);
    EndAction();
    // One click has to reach the document, the panel's active index and the row selection.
    EXPECT_EQ(Doc()->GetActiveLayer(), LayerAt(0));
    EXPECT_EQ(fPanel->activeLayerIndex(), 0);
    EXPECT_EQ(fPanel->selectedRows(), QList<int>({0}));
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Change Layer");

    Undo().undo();
    EXPECT_EQ(fPanel->activeLayerIndex(), 1);
    // Empties the undo list, so the title checked below can come only from the click on the layer
    // that is already active.
    Undo().removeAllActions();
    QTest::mouseClick(Cell<QLPLayerActivateRowView>(1)->layerActivateButton(), Qt::LeftButton);
    EndAction();
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Change Layer");
    // A second click on a toggle button would normally switch it off; the active layer's button
    // has to stay on.
    EXPECT_TRUE(Cell<QLPLayerActivateRowView>(1)->layerActivateButton()->isToggled());
}

TEST_F(LayersPanelTest, EveryScaleMenuEndsWithTheCustomScale)
{
    GrowTo(3);
    Doc()->GetScaleTable()->SetCustomScale(LongRatio {3, 7});
    ASSERT_TRUE(Doc()->GetScaleTable()->HasCustomScale());
    // The custom scale was set straight in the drawing's table, so the panel is told to rebuild
    // its menus.
    fPanel->updatePalette();
    // Serves as a count and as an index: with n built-in scales at 0 to n - 1, the custom one sits
    // at n.
    const int builtIn = int(Doc()->GetScaleTable()->GetList().fCount);
    for (int row = 0; row < 3; ++row) {
        QComboBox* popUp = Cell<QLPLayerScaleRowView>(row)->scalePopupButton();
        ASSERT_EQ(popUp->count(), builtIn + 1) << row;
        EXPECT_EQ(popUp->itemText(popUp->count() - 1), "3 : 7") << row;
    }

    // Choosing the custom item gives the layer that scale in one step.
    QLPLayerScaleRowView* cell = Cell<QLPLayerScaleRowView>(1);
    cell->scalePopupButton()->setCurrentIndex(builtIn);
    // The test calls the cell's handler itself after setting the index, as a choice by the user
    // would lead to.
    cell->layerScaleChanged();
    EndAction();
    EXPECT_EQ(LayerAt(1)->GetScaleRatio().fN, 3);
    EXPECT_EQ(LayerAt(1)->GetScaleRatio().fD, 7);
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Change Scale");
    EXPECT_EQ(Cell<QLPLayerScaleRowView>(1)->scalePopupButton()->currentIndex(), builtIn);

    // The units choose between the English and the metric menus.
    const bool english = (Doc()->GetUnits() & 0x4400) != 0;
    const QStringList& other
        = english ? fPanel->scaleMetricsPopupMenu() : fPanel->scaleEnglishPopupMenu();
    // 16384 is 0x4000, one of the two bits in the mask 0x4400, so it selects the English menu,
    // while 0 has neither bit and selects the metric one. The drawing is switched to whichever it
    // was not using.
    Doc()->SetDefaultUnits(english ? 0 : 16384);
    // The custom scale must survive the change of menus, hence one item more than the list.
    EXPECT_EQ(Cell<QLPLayerScaleRowView>(0)->scalePopupButton()->count(), other.size() + 1);
}

TEST_F(LayersPanelTest, DropsComeOnlyFromTheSameTableWithAPlainRow)
{
    GrowTo(3);
    std::unique_ptr<QMimeData> two(DragOf(2));
    EXPECT_EQ(fPanel->sourceRowOfDrag(two.get()), 2);
    // Only a single row can be dragged; two rows yield no data at all.
    EXPECT_EQ(fPanel->mimeDataForRows({0, 1}), nullptr);

    const QByteArray token = fPanel->dragToken();
    // The payload is the panel's token, a space and a plain decimal row. With three layers the
    // valid rows are 0 to 2, so 3 is already too large. The longest number does not fit in 32 bits
    // and must not wrap round to a valid row.
    const std::pair<QByteArray, const char*> refused[] = {
        {"00000000-0000-0000-0000-000000000000 1", "another panel's token"},
        {token + " 3", "past the last row"},
        {token + " -1", "negative"},
        {token + " +1", "signed"},
        {token + " 1x", "not a number"},
        {token + " 0x1", "another base"},
        {token + " 99999999999", "too long"},
        {token, "no row"},
    };
    for (const auto& [payload, why] : refused) {
        QMimeData data;
        data.setData(QLPPanelLayersViewController::kDragType, payload);
        EXPECT_EQ(fPanel->sourceRowOfDrag(&data), -1) << why;
    }
    QMimeData text;
    // The content would be acceptable, but it arrives as plain text and not under the panel's own
    // type.
    text.setText(QString::fromLatin1(token + " 1"));
    EXPECT_EQ(fPanel->sourceRowOfDrag(&text), -1);

    // From another widget, or without a source (from outside the program): refused.
    QWidget stranger;
    std::unique_ptr<QMimeData> zero(DragOf(0));
    EXPECT_FALSE(fPanel->acceptDrop(zero.get(), &stranger, 3));
    EXPECT_FALSE(fPanel->acceptDrop(zero.get(), nullptr, 3));
    const DropSimulation simulated = DragSimulation::simulateDrop(
        fPanel->tableView()->viewport(), zero.get(), QPointF(20, 60), Qt::MoveAction);
    EXPECT_FALSE(simulated.dropped);
    // The title still comes from GrowTo, so none of the refused drops registered a move.
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Add Layer");

    QObject* table = fPanel->tableView();
    const QStringList before = LayerNames();
    // Just below itself: refused. Just above itself: a move that changes nothing.
    EXPECT_FALSE(fPanel->acceptDrop(zero.get(), table, 1));
    // The last argument is an insertion position between rows, from 0 above the first to 3 below
    // the last, not the number of a target row.
    EXPECT_TRUE(fPanel->acceptDrop(zero.get(), table, 0));
    EndAction();
    EXPECT_EQ(Undo().undoMenuItemTitle(), "Undo Move Layer");
    EXPECT_EQ(LayerNames(), before);

    // Below the last row: the first layer goes to the end, and its row with it.
    const qint64 active = fPanel->activeLayerIndex();
    // The data still names row 0, which is right because the previous move left the order alone.
    EXPECT_TRUE(fPanel->acceptDrop(zero.get(), table, 3));
    EndAction();
    EXPECT_EQ(LayerNames(), QStringList({before[1], before[2], before[0]}));
    EXPECT_EQ(RowNames(), LayerNames());
    // Taking the first layer out shifts the others up by one, so the active layer goes from row 2
    // to row 1. The next check makes sure it is still the same layer and not just the same number.
    EXPECT_EQ(fPanel->activeLayerIndex(), active - 1);
    EXPECT_EQ(LayerAt(int(fPanel->activeLayerIndex())), Doc()->GetActiveLayer());
    Undo().undo();
    EXPECT_EQ(RowNames(), before);
    EXPECT_EQ(fPanel->activeLayerIndex(), active);
}

TEST_F(LayersPanelTest, WithoutADocumentTheTableIsEmptyAndOnlyAddIsEnabled)
{
    // A separate panel that is never given a data source, unlike the one from SetUp.
    QLPPanelLayersViewController panel;
    EXPECT_EQ(panel.tableView()->rowCount(), 0);
    EXPECT_TRUE(panel.isAddAvailable());
    EXPECT_TRUE(panel.addButton()->isEnabled());
    EXPECT_FALSE(panel.removeButton()->isEnabled());
    // Adding is offered without a document, yet the command and a stray notification must both
    // pass without effect.
    panel.addLayer();
    panel.processNotification(QStringLiteral("DBDocumentDidAddLayer"), nullptr, nullptr);
    EXPECT_EQ(panel.tableView()->rowCount(), 0);
}

} // namespace

namespace {

// The "Layers" palette of the floating palettes is this panel, in the main window's context, and
// keeps its column layout under the palette's frame key.
TEST_F(LayersPanelTest, TheLayersPaletteHoldsThePanelAndKeepsItsColumns)
{
    RegisterLayersPanel();
    // Delayed calls now follow the fixture's clock. The guard is declared after the object it
    // installs, so it is destroyed first and the service never points at a dead object.
    ManualDelayedCalls calls {fClock};
    ScopedService<DelayedCalls> callsGuard {&AppKitServices::setDelayedCalls, &calls};
    QLPPalettesManager manager;
    // The manager is a local object, so the previous shared one is kept and put back at the end of
    // the test.
    DocumentPalettesManager* previous = DocumentPalettesManager::setShared(&manager);
    manager.setGlobalContext(fWindow->globalContextDataSource());
    manager.showPalettes({QStringLiteral("Layers")});
    QLPPanel* palette = QLPPalettesManager::palette(QStringLiteral("Layers"), manager.palettes());
    ASSERT_NE(palette, nullptr);
    // This panel was created for the palette and is not fPanel, although both follow the same
    // window.
    auto* panel = dynamic_cast<QLPPanelLayersViewController*>(palette->contentViewController());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tableView()->rowCount(), 1);
    panel->addLayer();
    // Checked without EndAction: the new row appears at once and does not wait for a delayed call.
    EXPECT_EQ(panel->tableView()->rowCount(), 2);

    const QString name = QLPPalettesManager::kFrameKeyPrefix + QStringLiteral("Layers");
    EXPECT_EQ(panel->tableAutosaveName(), name);
    QHeaderView* header = panel->tableView()->horizontalHeader();
    header->resizeSection(QLPPanelLayersViewController::kScaleColumn, 131);
    // Read straight after the resize, so the layout has to be stored on each change and not only
    // when the palette closes.
    const QByteArray stored = UserDefaults::standardUserDefaults().dataForKey(
        QLPPanelLayersViewController::columnsKey(name));
    ASSERT_FALSE(stored.isEmpty());
    QHeaderView restored(Qt::Horizontal);
    // The fresh header needs a model with the same number of columns, because without one it has
    // no sections to restore. A separate header also proves that the width comes from the stored
    // bytes and not from the live table.
    QStandardItemModel model(1, QLPPanelLayersViewController::kColumnCount);
    restored.setModel(&model);
    ASSERT_TRUE(restored.restoreState(stored));
    EXPECT_EQ(restored.sectionSize(QLPPanelLayersViewController::kScaleColumn), 131);

    // The palettes are dismissed while their manager is still the shared one and before it goes
    // out of scope.
    manager.dismissPalettesWithDelay(0);
    DocumentPalettesManager::setShared(previous);
}

} // namespace
