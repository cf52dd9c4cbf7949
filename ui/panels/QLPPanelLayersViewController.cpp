/*
 * Runs the layers panel, where row n shows the nth layer of the document's linked list. Most edits
 * become undo records passed to perform(); the document then sends notifications, and
 * processNotification() patches the affected rows. If the table and the list disagree,
 * updatePalette() rebuilds every row. Show, gray and hide instead set the layer's flags directly
 * and refresh the row themselves. m_activeLayerIndex remembers the active layer's row and has to
 * be shifted whenever rows are inserted, removed or moved, because the selection is reset from it.
 */
#include "ui/panels/QLPPanelLayersViewController.h"

#include "app/view/QLCDocument.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/document/CDocument.h"
#include "engine/document/CScaleTable.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/SurplusLayers.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeActiveLayerUndoInfo.h"
#include "engine/undo/ChangeScaleLayerUndoInfo.h"
#include "engine/undo/CreateNewLayerUndoInfo.h"
#include "engine/undo/MergeLayersUndoInfo.h"
#include "engine/undo/MoveLayerUndoInfo.h"
#include "engine/undo/RemoveLayersUndoInfo.h"
#include "engine/undo/RenameLayerUndoInfo.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/MenuItem.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/controls/QLTemplateImageButton.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPTableHeaderCell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>

namespace {

// The three arrays are indexed by column number, so their order must stay in step with the column
// constants. makeViewWithIdentifier() picks the cell view by comparing with these identifiers.
const char* const kColumnIdentifiers[] = {"activate", "visibility", "name", "scale", "shapeCount"};
// The two narrow columns of buttons are named by their tool tips.
const char* const kColumnTitles[] = {"", "", "Name", "Scale", "Objects"};
const char* const kColumnToolTips[] = {"Active", "Visibility", "Name", "Scale", "Objects"};

// These are observed with the document as sender. The names in kLayerNames are observed on each
// layer, so a layer added later needs its own subscription.
const char* const kDocumentNames[] = {kDBDocumentDidAddLayer, kDBDocumentDidRemoveLayer,
    kDBDocumentActiveLayerDidChange, kDBDocumentDefUnitsDidChange, kDBDocumentDidMoveLayer};
const char* const kLayerNames[]
    = {kObjectCountDidChange, kLayerDidChangeName, kLayerDidChangeScale};

// Identifies the delayed refresh. The pending check and the scheduling must use the same string,
// or repeated changes would not be merged into one call.
const QString kCountRefreshSelector = QStringLiteral("updateLayerCountView:row:");

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

// The format with each "%d" or "%@" replaced by the next argument, in order.
QString FillFormat(QString format, const QStringList& arguments)
{
    // The search resumes after the text just put in, so an argument that itself contains "%d" or
    // "%@" is not filled again. "%d : %d" with 1 and 48 becomes "1 : %d" with the search at 1,
    // then "1 : 48".
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        const qsizetype d = format.indexOf(QLatin1String("%d"), from);
        const qsizetype a = format.indexOf(QLatin1String("%@"), from);
        const qsizetype at = d < 0 ? a : a < 0 ? d : std::min(a, d);
        // Arguments beyond the last placeholder are dropped.
        if (at < 0)
            break;
        format.replace(at, 2, argument);
        from = at + argument.size();
    }
    return format;
}

// Title i - 1 belongs to scale number i, since scale numbers start at 1. The pop-up relies on this
// to turn its index into a scale number and back.
QStringList ScaleTitles(const ScaleList& list, bool metric)
{
    QStringList titles;
    for (int32_t i = 1; i <= list.fCount; ++i) {
        const LongRatio r = list.fEntries[i - 1];
        // A placeholder entry keeps its place as an empty title, which updateLayerScaleView()
        // shows as a separator. Leaving it out would shift the number of each scale after it.
        if (r.fN == kPlaceholderScale.fN && r.fD == kPlaceholderScale.fD) {
            titles << QString();
            continue;
        }
        QString title = metric ? MetricScaleName(i) : EnglishScaleName(i);
        // A scale without a name is written as its ratio, such as "1:50".
        if (title.isEmpty())
            title = QStringLiteral("%1:%2").arg(r.fN).arg(r.fD);
        titles << title;
    }
    return titles;
}

// Compares by cross-multiplying, so unreduced ratios match: 1:50 and 2:100 give 1 * 100 and 2 *
// 50, both 100. The products are 64 bits wide so that large terms do not overflow a 32-bit
// multiplication.
bool SameScale(LongRatio a, LongRatio b)
{
    return int64_t(a.fN) * int64_t(b.fD) == int64_t(b.fN) * int64_t(a.fD);
}

// Layers travel in the user info as void pointers. A missing map or key gives null, which the
// index lookups turn into kNotFound.
Layer* LayerOf(const QVariantMap* userInfo, const char* key)
{
    if (!userInfo)
        return nullptr;
    const auto it = userInfo->constFind(QString::fromLatin1(key));
    return it == userInfo->constEnd() ? nullptr : static_cast<Layer*>(it->value<void*>());
}

void ShowEnabled(QWidget* control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    // Only a QLPLayerButton is faded as well; other controls just change their enabled state.
    if (auto* button = qobject_cast<QLPLayerButton*>(control))
        button->setAlphaValue(enabled ? 1.0 : 0.35);
}

} // namespace

QString QLPPanelLayersViewController::columnIdentifier(int column)
{
    if (column < 0 || column >= kColumnCount)
        return {};
    return QString::fromLatin1(kColumnIdentifiers[column]);
}

// The drag token is a new UUID for each controller, so row data from another layers panel or an
// earlier run is not accepted by sourceRowOfDrag(). It contains no space, which lets a space
// separate it from the row number.
QLPPanelLayersViewController::QLPPanelLayersViewController(QObject* parent)
    : QLModelNotificationsObservingViewController(parent)
    , m_scaleEnglishPopupMenu(ScaleTitles(CScaleTable::EnglishList(), false))
    , m_scaleMetricsPopupMenu(ScaleTitles(CScaleTable::MetricList(), true))
    , m_dragToken(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    setIdentifier(kIdentifier);
    // These action names are repeated in buildMenu() and validateUserInterfaceItem(); a name
    // changed in one place must be changed in all three.
    addAction(QStringLiteral("addLayer:"), [this](const ActionSender&) { addLayer(); });
    addAction(QStringLiteral("removeLayer:"), [this](const ActionSender&) { removeLayer(); });
    addAction(QStringLiteral("renameLayer:"), [this](const ActionSender&) { renameLayer(); });
    addAction(QStringLiteral("mergeLayers:"), [this](const ActionSender&) { mergeLayers(); });
    addAction(QStringLiteral("showLayer:"), [this](const ActionSender&) { showLayer(); });
    addAction(QStringLiteral("grayLayer:"), [this](const ActionSender&) { grayLayer(); });
    addAction(QStringLiteral("hideLayer:"), [this](const ActionSender&) { hideLayer(); });
    buildView();
}

QLPPanelLayersViewController::~QLPPanelLayersViewController()
{
    // A pending count refresh holds this controller's pointer, so it must not outlive the
    // controller.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this);
}

void QLPPanelLayersViewController::buildView()
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("layersPanel"));
    view->setWindowTitle(Localized("Layers"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* table = new QLPPanelLayersTableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    table->setColumnCount(kColumnCount);
    QStringList titles;
    for (const char* title : kColumnTitles)
        titles << (*title ? Localized(title) : QString());
    table->setHorizontalHeaderLabels(titles);
    for (int column = 0; column < kColumnCount; ++column)
        table->horizontalHeaderItem(column)->setToolTip(Localized(kColumnToolTips[column]));
    // The titles are drawn by the panel's own header.
    auto* header = new QLPTableHeaderCell(table);
    table->setHorizontalHeader(header);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    for (int column : {kActivateColumn, kVisibilityColumn})
        header->resizeSection(column, 28);
    header->resizeSection(kScaleColumn, 96);
    header->resizeSection(kCountColumn, 52);
    // The resizes above happen before this connection. Later ones are still not stored until
    // viewWillAppear() has set the autosave name.
    connect(header, &QHeaderView::sectionResized, this, [this] { saveColumnLayout(); });
    QPalette clear = table->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    table->setPalette(clear);
    table->setDragDelegate(this);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->setMinimumSize(230, 150);
    m_tableView = table;
    layout->addWidget(table, 1);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    connect(table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != kNameColumn)
            return;
        // renameLayer() edits the first selected row, so the clicked row must be the only one
        // selected. The table's own editing is switched off, which leaves the start of a rename to
        // this handler.
        m_tableView->selectOnlyRow(index.row());
        renameLayer();
    });
    connect(table, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { showLayersMenu(position); });

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(2);
    m_addButton = new QLPBorderedButton(view);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setToolTip(Localized("Add Layer"));
    m_addButton->setFixedSize(24, 20);
    m_removeButton = new QLPBorderedButton(view);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setText(QStringLiteral("\u2212"));
    m_removeButton->setToolTip(Localized("Remove Layer"));
    m_removeButton->setFixedSize(24, 20);
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { addLayer(); });
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { removeLayer(); });
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The view has to be set before buildMenu(), which makes view() the menu's parent.
    setView(view);
    setResponderWidget(view);
    buildMenu();
    updatePalette();
}

void QLPPanelLayersViewController::buildMenu()
{
    auto* menu = new QMenu(view());
    menu->setObjectName(QStringLiteral("layersMenu"));
    const std::pair<const char*, const char*> items[] = {{"Add Layer", "addLayer:"},
        {"Remove Layer", "removeLayer:"}, {"Rename Layer", "renameLayer:"},
        {"Merge Layers", "mergeLayers:"}, {nullptr, nullptr}, {"Show Layer", "showLayer:"},
        {"Gray Layer", "grayLayer:"}, {"Hide Layer", "hideLayer:"}};
    for (const auto& [title, action] : items) {
        // The pair of nulls marks the place of the separator.
        if (!title) {
            menu->addSeparator();
            continue;
        }
        auto* item = new MenuItem(Localized(title), QString::fromLatin1(action), menu);
        item->setTarget(this);
        menu->addAction(item);
    }
    AppKitServices::actionDispatcher().attachMenu(menu);
    m_layersMenu = menu;
}

void QLPPanelLayersViewController::showLayersMenu(const QPoint& position)
{
    if (!m_tableView || !m_layersMenu)
        return;
    const int row = m_tableView->rowAt(position.y());
    // A right click on an unselected row selects that row alone. On a selected row it keeps the
    // whole selection, so commands such as Merge Layers still apply to all of it. Below the last
    // row rowAt() gives -1 and the selection stays.
    if (row >= 0 && !selectedRows().contains(row))
        m_tableView->selectOnlyRow(row);
    m_layersMenu->popup(m_tableView->viewport()->mapToGlobal(position));
}

// Gives null for an unknown identifier. The owner goes to the four views that can be clicked or
// edited; the count view takes none. makeRowViews() passes the result to setCellWidget(), which
// gives it to the table.
QWidget* QLPPanelLayersViewController::makeViewWithIdentifier(
    const QString& identifier, QObject* owner)
{
    if (identifier == QLatin1String(kColumnIdentifiers[kActivateColumn]))
        return new QLPLayerActivateRowView(owner);
    if (identifier == QLatin1String(kColumnIdentifiers[kVisibilityColumn]))
        return new QLPLayerVisibilityRowView(owner);
    if (identifier == QLatin1String(kColumnIdentifiers[kNameColumn]))
        return new QLPLayerNameRowView(owner);
    if (identifier == QLatin1String(kColumnIdentifiers[kScaleColumn]))
        return new QLPLayerScaleRowView(owner);
    if (identifier == QLatin1String(kColumnIdentifiers[kCountColumn]))
        return new QLPLayerCountRowView();
    return nullptr;
}

// --- Context and notifications

void QLPPanelLayersViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    // The base class goes first, so that document() answers for the new source when
    // updatePalette() reads the layers.
    QLModelNotificationsObservingViewController::setGlobalContextDataSource(dataSource);
    updatePalette();
}

void QLPPanelLayersViewController::viewWillAppear()
{
    QLModelNotificationsObservingViewController::viewWillAppear();
    auto* palette = view() ? qobject_cast<QLPPanel*>(view()->window()) : nullptr;
    // The column layout is tied to a palette window that has this controller as its content. Shown
    // inside any other window, the panel keeps its default columns and stores nothing.
    if (palette && palette->contentViewController() == this && m_tableView) {
        const QString name = QLPPalettesManager::kFrameKeyPrefix + identifier();
        // Comparing the names makes the restore happen once; showing the palette again keeps the
        // columns as they are.
        if (name != m_tableAutosaveName) {
            m_tableAutosaveName = name;
            const QByteArray stored
                = UserDefaults::standardUserDefaults().dataForKey(columnsKey(name));
            // With nothing stored, or a state the header rejects, the present layout is stored as
            // the starting point.
            if (stored.isEmpty() || !m_tableView->horizontalHeader()->restoreState(stored))
                saveColumnLayout();
        }
    }
    updatePalette();
}

// The key combines two prefixes: for an identifier "X" under the palette frame prefix it is
// "QLTableView Columns QLPanel Frame X".
QString QLPPanelLayersViewController::columnsKey(const QString& autosaveName)
{
    return QStringLiteral("QLTableView Columns ") + autosaveName;
}

void QLPPanelLayersViewController::saveColumnLayout()
{
    // The name is empty until the panel first appears in its palette, so resizing before then
    // cannot overwrite the stored layout.
    if (m_tableAutosaveName.isEmpty() || !m_tableView)
        return;
    UserDefaults::standardUserDefaults().setObject(
        m_tableView->horizontalHeader()->saveState(), columnsKey(m_tableAutosaveName));
}

void QLPPanelLayersViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    CDocument* doc = document();
    if (!doc)
        return;
    for (const char* name : kDocumentNames)
        notificationsObserver().subscribeToNotification(name, doc);
    // Count, name and scale changes are sent by the layers themselves, so every layer already in
    // the document is observed here. Layers added later are subscribed in processNotification().
    for (Layer* layer = doc->GetFirstLayer(); layer; layer = layer->GetNext())
        subscribeToLayerNotifications(layer);
}

void QLPPanelLayersViewController::unsubscribeFromNotifications()
{
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
    // A refresh still waiting belongs to the document being left, so it must not run against the
    // next one.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this);
    // Every registration goes, those of layers already gone from the list too.
    notificationsObserver().unsubscribe();
}

void QLPPanelLayersViewController::subscribeToLayerNotifications(Layer* layer)
{
    if (!layer)
        return;
    for (const char* name : kLayerNames)
        notificationsObserver().subscribeToNotification(name, layer);
}

void QLPPanelLayersViewController::unsubscribeFromLayerNotifications(Layer* layer)
{
    if (!layer)
        return;
    for (const char* name : kLayerNames)
        notificationsObserver().unsubscribeFromNotification(name, layer);
}

// Brings the table in step with one change already made to the document. Indexes found through
// indexOfLayer() are therefore positions in the new list, while the table's rows and
// m_activeLayerIndex still describe the old one until each branch adjusts them.
void QLPPanelLayersViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    CDocument* doc = document();
    if (!doc || !m_tableView)
        return;
    const QByteArray n = name.toLatin1();
    if (n == kDBDocumentDidAddLayer) {
        validateRemoveButton();
        Layer* layer = LayerOf(userInfo, kLayerKey);
        const qint64 h = indexOfLayer(layer);
        // An index equal to the row count is fine: the layer was added at the end.
        if (h == kNotFound || h > m_tableView->rowCount()) {
            // Not a layer of the list as the table shows it: show the list again.
            updatePalette();
            return;
        }
        m_tableView->insertRow(int(h));
        makeRowViews(int(h));
        // A row put in at or above the active one pushes it down: with the active layer at 2, a
        // layer added at 1 makes it 3.
        if (m_activeLayerIndex != kNotFound && m_activeLayerIndex >= h)
            ++m_activeLayerIndex;
        subscribeToLayerNotifications(layer);
        // An empty layer changes nothing in the drawing, so only one that arrives with shapes
        // needs a redraw.
        if (layer->HasShapes())
            updateDocumentUI();
        validateAddButton();
    } else if (n == kDBDocumentDidRemoveLayer) {
        validateRemoveButton();
        Layer* layer = LayerOf(userInfo, kLayerKey);
        unsubscribeFromLayerNotifications(layer);
        // The layer has left the list, so a plain search would not find it; its old row is worked
        // out from the neighbour before it.
        const qint64 l = indexOfRemovedLayer(layer);
        if (l == kNotFound || l >= m_tableView->rowCount()) {
            updatePalette();
        } else {
            m_tableView->removeRow(int(l));
            // Removing row 1 while the active layer is at 3 moves it to 2. Removing a row below
            // the active one leaves the index as it is.
            if (l < m_activeLayerIndex)
                --m_activeLayerIndex;
        }
        updateDocumentUI();
        validateAddButton();
        validateRemoveButton();
    } else if (n == kDBDocumentActiveLayerDidChange) {
        setActiveLayerIndex(indexOfLayer(doc->GetActiveLayer()));
    } else if (n == kDBDocumentDefUnitsDidChange) {
        // The units decide whether the pop-ups offer the English or the metric scales, so each
        // row's list is filled anew.
        for (int row = 0; row < m_tableView->rowCount(); ++row)
            updateViewAtRow(row, kScaleColumn);
    } else if (n == kDBDocumentDidMoveLayer) {
        // a is the layer's new row, w the present row of the layer it used to follow (-1 if it was
        // first) and c its old row. In A B C D, moving B to the end gives A C D B: a = 3, w = 0
        // for A, so c = 1. Moving D to the front gives D A B C: a = 0, and C, once before D, has
        // been pushed to w = 3, so c is 3.
        const qint64 a = indexOfLayer(LayerOf(userInfo, kLayerKey));
        Layer* previous = LayerOf(userInfo, kPreviousLayerKey);
        const qint64 w = previous ? indexOfLayer(previous) : -1;
        const qint64 c = a >= w ? w + 1 : w;
        // If a layer cannot be found or the old row lies outside the table, patching would move
        // the wrong row, so the table is rebuilt.
        if (a == kNotFound || (previous && w == kNotFound) || c < 0
            || c >= m_tableView->rowCount()) {
            updatePalette();
            return;
        }
        // Removing before inserting makes a the right place as it stands, since it already counts
        // positions without the old row. The cell widgets go with the removed row and have to be
        // made again.
        m_tableView->removeRow(int(c));
        m_tableView->insertRow(int(a));
        makeRowViews(int(a));
        qint64& index = m_activeLayerIndex;
        // The layer moved down: the rows after c up to a each rise by one. With c = 1 and a = 3,
        // an active layer at 2 goes to 1, and one at 1 follows the move to 3.
        if (w < a) {
            if (index == c)
                index = a;
            else if (c < index && index <= a)
                --index;
        } else if (a < w) {
            // The layer moved up: the rows from a to just before c each sink by one. With c = 3
            // and a = 0, an active layer at 1 goes to 2.
            if (index == c)
                index = a;
            else if (a <= index && index < c)
                ++index;
        }
        // Taking the row out disturbed the selection, so it is set again from the adjusted index.
        updateSelection();
    } else if (n == kObjectCountDidChange) {
        scheduleCountRefresh(static_cast<Layer*>(fromObject));
    } else if (n == kLayerDidChangeName) {
        updateViewAtRow(indexOfLayer(static_cast<Layer*>(fromObject)), kNameColumn);
    } else if (n == kLayerDidChangeScale) {
        updateViewAtRow(indexOfLayer(static_cast<Layer*>(fromObject)), kScaleColumn);
        // The scale affects how the layer's shapes are drawn, so the drawing is refreshed along
        // with the cell.
        updateDocumentUI();
    }
}

// A burst of count changes (a paste of many shapes) refreshes the row once, after it.
void QLPPanelLayersViewController::scheduleCountRefresh(Layer* layer)
{
    DelayedCalls& calls = AppKitServices::delayedCalls();
    if (!layer || calls.isPending(this, kCountRefreshSelector, layer))
        return;
    // The layer is only compared, never followed: it may be gone when the call runs.
    calls.perform(this, kCountRefreshSelector, layer, 0,
        [this, layer] { updateViewAtRow(indexOfLayer(layer), kCountColumn); });
}

// --- Table

int QLPPanelLayersViewController::numberOfRowsInTableView() const
{
    CDocument* doc = document();
    return doc ? int(doc->GetLayerCount()) : 0;
}

// Makes the cell's view and fills it through the update method that matches its type. The view is
// not in the table yet, so the row has to be passed in; rowForView() could not find it.
QWidget* QLPPanelLayersViewController::viewForTableColumn(int column, int row)
{
    QWidget* view = makeViewWithIdentifier(columnIdentifier(column), this);
    if (auto* v = qobject_cast<QLPLayerActivateRowView*>(view))
        updateActivateView(v, row);
    else if (auto* v = qobject_cast<QLPLayerVisibilityRowView*>(view))
        updateVisibilityView(v, row);
    else if (auto* v = qobject_cast<QLPLayerNameRowView*>(view))
        updateLayerNameView(v, row);
    else if (auto* v = qobject_cast<QLPLayerScaleRowView*>(view))
        updateLayerScaleView(v, row);
    else if (auto* v = qobject_cast<QLPLayerCountRowView*>(view))
        updateLayerCountView(v, row);
    return view;
}

void QLPPanelLayersViewController::makeRowViews(int row)
{
    for (int column = 0; column < kColumnCount; ++column)
        m_tableView->setCellWidget(row, column, viewForTableColumn(column, row));
}

QWidget* QLPPanelLayersViewController::cellView(qint64 row, int column) const
{
    // Rows outside the table give null, and updateViewAtRow() then does nothing, so callers need
    // not check the range first.
    if (!m_tableView || row < 0 || row >= m_tableView->rowCount())
        return nullptr;
    return m_tableView->cellWidget(int(row), column);
}

void QLPPanelLayersViewController::tableViewSelectionDidChange()
{
    validateRemoveButton();
}

QList<int> QLPPanelLayersViewController::selectedRows() const
{
    return m_tableView ? m_tableView->selectedRowNumbers() : QList<int>();
}

// --- Refreshing

void QLPPanelLayersViewController::updatePalette()
{
    if (!m_tableView)
        return;
    // Emptying and refilling the table would otherwise run the selection handler on half-built
    // states. As its signal is held back, the remove button is checked explicitly at the end.
    const QSignalBlocker blocker(m_tableView->selectionModel());
    m_tableView->clearSelection();
    // Going through zero rows discards all the old cell views, so none is left showing a layer of
    // an earlier list.
    m_tableView->setRowCount(0);
    const int rows = numberOfRowsInTableView();
    m_tableView->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        makeRowViews(row);
    if (CDocument* doc = document())
        m_activeLayerIndex = indexOfLayer(doc->GetActiveLayer());
    else
        m_activeLayerIndex = kNotFound;
    updateSelection();
    validateRemoveButton();
    validateAddButton();
}

void QLPPanelLayersViewController::updateViewAtRow(qint64 row, int column)
{
    QWidget* view = cellView(row, column);
    if (!view)
        return;
    // A cell of another type casts to null, which each update method ignores.
    switch (column) {
    case kActivateColumn:
        updateActivateView(qobject_cast<QLPLayerActivateRowView*>(view), row);
        break;
    case kVisibilityColumn:
        updateVisibilityView(qobject_cast<QLPLayerVisibilityRowView*>(view), row);
        break;
    case kNameColumn:
        updateLayerNameView(qobject_cast<QLPLayerNameRowView*>(view), row);
        break;
    case kScaleColumn:
        updateLayerScaleView(qobject_cast<QLPLayerScaleRowView*>(view), row);
        break;
    case kCountColumn:
        updateLayerCountView(qobject_cast<QLPLayerCountRowView*>(view), row);
        break;
    default:
        break;
    }
}

void QLPPanelLayersViewController::updateActivateView(QLPLayerActivateRowView* view, qint64 row)
{
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!view || !layer)
        return;
    // The state comes from the layer, not from m_activeLayerIndex, so a row can be refreshed
    // before that index is changed.
    view->layerActivateButton()->setToggled(layer->IsActive());
    view->layerActivateButton()->setToolTip(layer->IsActive()
            ? Localized("The active layer: new objects go here.")
            : Localized("Click to make this the active layer."));
}

void QLPPanelLayersViewController::updateVisibilityView(QLPLayerVisibilityRowView* view, qint64 row)
{
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!view || !layer)
        return;
    const QLPLayerVisibilityRowView::VisibilityState state
        = QLPLayerVisibilityRowView::stateForLayerFlags(layer->GetFlags());
    view->setVisibilityState(state);
    // Not faded: the active layer's eye reads as shown, not as greyed.
    view->layerVisibilityButton()->setEnabled(!layer->IsActive());
    // Each click steps on: shown, grayed (outlines only), hidden.
    const char* tip = "Hidden: click to show this layer.";
    if (layer->IsActive())
        tip = "The active layer is always shown: make another layer active to gray or hide it.";
    else if (state == QLPLayerVisibilityRowView::VisibilityState::Visible)
        tip = "Shown: click to gray this layer, twice to hide it.";
    else if (state == QLPLayerVisibilityRowView::VisibilityState::Grayed)
        tip = "Grayed (outlines only): click to hide this layer.";
    view->layerVisibilityButton()->setToolTip(Localized(tip));
}

void QLPPanelLayersViewController::updateLayerNameView(QLPLayerNameRowView* view, qint64 row)
{
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!view || !layer)
        return;
    view->layerNameTextField()->setText(QString::fromStdString(layer->GetName()));
    view->layerNameTextField()->setToolTip(
        Localized("Double-click to rename; the dot makes a layer active."));
}

void QLPPanelLayersViewController::updateLayerScaleView(QLPLayerScaleRowView* view, qint64 row)
{
    Layer* layer = currentDocumentLayerAtIndex(row);
    CDocument* doc = document();
    if (!view || !layer || !doc)
        return;
    const QStringList& titles
        = IsEnglishUnits(doc->GetUnits()) ? m_scaleEnglishPopupMenu : m_scaleMetricsPopupMenu;
    const CScaleTable table = *doc->GetScaleTable();
    QComboBox* popUp = view->scalePopupButton();
    // Clearing and filling the pop-up changes its current index; without the blocker that could be
    // taken for a scale picked by the user.
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    for (const QString& title : titles) {
        // A separator occupies an index of its own, so the entries after it keep their scale
        // numbers.
        if (title.isEmpty())
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(title);
    }
    // The custom scale goes after the standard ones, as the last entry.
    if (table.HasCustomScale()) {
        const LongRatio custom = table.GetCustomScale();
        popUp->addItem(FillFormat(
            Localized("%d : %d"), {QString::number(custom.fN), QString::number(custom.fD)}));
    }
    // Scale numbers start at 1 and pop-up indexes at 0, so scale 3 is entry 2. rowDidChangeScale()
    // adds the 1 back.
    popUp->setCurrentIndex(int(table.FindScale(layer->GetScaleRatio(), true)) - 1);
}

void QLPPanelLayersViewController::updateLayerCountView(QLPLayerCountRowView* view, qint64 row)
{
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!view || !layer || !view->objectCountTextField())
        return;
    view->objectCountTextField()->setText(
        QString::number(qlonglong(currentDocumentObjectCountForLayer(layer))));
}

// Expects the document's active layer to have changed already, because the cells are refreshed
// from the layers. Both rows also refresh their visibility cell, since the active layer's eye
// button is disabled and the former one's becomes usable again.
void QLPPanelLayersViewController::setActiveLayerIndex(qint64 row)
{
    if (row == m_activeLayerIndex)
        return;
    const qint64 old = m_activeLayerIndex;
    updateViewAtRow(old, kActivateColumn);
    updateViewAtRow(old, kVisibilityColumn);
    m_activeLayerIndex = row;
    updateViewAtRow(row, kActivateColumn);
    updateViewAtRow(row, kVisibilityColumn);
    updateSelection();
}

// The selection follows the active layer. With no active layer the index matches no row, and
// selectOnlyRow() clears the selection.
void QLPPanelLayersViewController::updateSelection()
{
    if (m_tableView)
        m_tableView->selectOnlyRow(int(m_activeLayerIndex));
}

void QLPPanelLayersViewController::updateDocumentUI()
{
    CDocument* doc = document();
    if (doc && doc->GetFrame())
        doc->GetFrame()->InvalidateView();
}

// --- Validation

std::optional<bool> QLPPanelLayersViewController::validateUserInterfaceItem(UserInterfaceItem& item)
{
    const QString action = item.action();
    const QList<int> rows = selectedRows();
    const int selected = int(rows.size());
    if (action == QLatin1String("addLayer:"))
        return isAddAvailable();
    // At least one layer must remain: with five rows, one to four selected rows allow removal and
    // five do not. validateRemoveButton() and removeLayer() keep the same rule.
    if (action == QLatin1String("removeLayer:"))
        return selected > 0 && selected < (m_tableView ? m_tableView->rowCount() : 0);
    if (action == QLatin1String("renameLayer:"))
        return selected == 1;
    if (action == QLatin1String("mergeLayers:"))
        return selected >= 2;
    using State = QLPLayerVisibilityRowView::VisibilityState;
    State state;
    if (action == QLatin1String("showLayer:"))
        state = State::Visible;
    else if (action == QLatin1String("grayLayer:"))
        state = State::Grayed;
    else if (action == QLatin1String("hideLayer:"))
        state = State::Hidden;
    else
        return true;
    bool activeSelected = false;
    const QList<State> states = selectedVisibilityStates(&activeSelected);
    // The active layer stays shown, so these three commands are off as soon as it is part of the
    // selection.
    if (states.isEmpty() || activeSelected)
        return false;
    // A command is offered if it would change at least one selected layer. With one shown and one
    // grayed layer, Show and Gray are both available; with two shown layers, Show is not.
    return std::any_of(states.begin(), states.end(), [state](State s) { return s != state; });
}

QList<QLPLayerVisibilityRowView::VisibilityState>
QLPPanelLayersViewController::selectedVisibilityStates(bool* activeSelected) const
{
    QList<QLPLayerVisibilityRowView::VisibilityState> states;
    for (int row : selectedRows()) {
        Layer* layer = currentDocumentLayerAtIndex(row);
        if (!layer)
            continue;
        // The flag is only ever raised here, so the caller must pass a valid pointer to a variable
        // set to false.
        if (layer->IsActive())
            *activeSelected = true;
        states << QLPLayerVisibilityRowView::stateForLayerFlags(layer->GetFlags());
    }
    return states;
}

bool QLPPanelLayersViewController::isAddAvailable() const
{
    CDocument* doc = document();
    // Without a document the answer is yes, so addLayer() tests for the document itself.
    return !doc || doc->GetLayerCount() < kLayerLimit;
}

void QLPPanelLayersViewController::validateAddButton()
{
    ShowEnabled(m_addButton, isAddAvailable());
}

void QLPPanelLayersViewController::validateRemoveButton()
{
    const qsizetype selected = selectedRows().size();
    ShowEnabled(m_removeButton, selected > 0 && selected < numberOfRowsInTableView());
}

// --- Lookups

qint64 QLPPanelLayersViewController::indexOfLayer(const Layer* layer) const
{
    CDocument* doc = document();
    if (!doc || !layer)
        return kNotFound;
    qint64 index = 0;
    // The layer is compared by address and not read, which is what lets the delayed count refresh
    // pass a layer that may be gone. The walk takes time in proportion to the number of layers.
    for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext(), ++index) {
        if (l == layer)
            return index;
    }
    return kNotFound;
}

// Unlike indexOfLayer(), this reads the layer, so the object must still exist and still point to
// its former neighbour. If that neighbour is now at row 2, the layer was at row 3; with no
// neighbour before it, it was at row 0.
qint64 QLPPanelLayersViewController::indexOfRemovedLayer(const Layer* layer) const
{
    if (!layer)
        return kNotFound;
    if (!layer->GetPrev())
        return 0;
    const qint64 previous = indexOfLayer(layer->GetPrev());
    return previous == kNotFound ? kNotFound : previous + 1;
}

Layer* QLPPanelLayersViewController::layerAtIndex(qint64 index, const CDocument* document)
{
    if (!document || index < 0)
        return nullptr;
    Layer* layer = document->GetFirstLayer();
    // Stops at the end of the list, so an index past the last layer gives null.
    for (qint64 i = 0; layer && i < index; ++i)
        layer = layer->GetNext();
    return layer;
}

Layer* QLPPanelLayersViewController::currentDocumentLayerAtIndex(qint64 index) const
{
    return layerAtIndex(index, document());
}

int64_t QLPPanelLayersViewController::currentDocumentObjectCountForLayer(const Layer* layer) const
{
    if (!layer || !(layer->GetFlags() & Layer::kDrawMask))
        return 0;
    int64_t count = 0;
    for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext) {
        if (shape->IsContainer()) {
            // A group's members count one by one; a meta-polygon counts as one.
            if (shape->fShapeType != CQLGroupShape::kTypeId)
                ++count;
            continue;
        }
        // Areas and perimeters are not counted as objects.
        if (shape->fShapeType == CQLArea::kTypeId || shape->fShapeType == CQLPerimeter::kTypeId)
            continue;
        // The members of a meta-polygon are skipped because the meta-polygon itself was counted. A
        // group of two lines and a meta-polygon with four edges give 3: none for the group, one
        // for each line, one for the meta-polygon and none for its edges.
        CQLShape* owner = shape->GetOwner();
        if (owner && owner->fShapeType == CQLMetaPolyShape::kTypeId)
            continue;
        ++count;
    }
    return count;
}

bool QLPPanelLayersViewController::canRenameLayer(const Layer* layer, const QString& name) const
{
    CDocument* doc = document();
    if (!doc)
        return true;
    const std::string utf8 = name.toStdString();
    for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext()) {
        // The layer itself is passed over, so keeping its present name is allowed. The comparison
        // is exact, so "Walls" and "walls" are different names.
        if (l != layer && l->GetName() == utf8)
            return false;
    }
    return true;
}

// --- Alerts

void QLPPanelLayersViewController::presentAlertWithMessage(const QString& message)
{
    AppKitServices::alerts().runModal(message);
}

int QLPPanelLayersViewController::presentConfirmationAlertWithMessage(
    const QString& message, const QString& informativeText, const QStringList& buttonTitles)
{
    // The response tells which button was pressed by its place in the list, so the order of the
    // titles matters to the caller.
    Alert alert;
    alert.messageText = message;
    alert.informativeText = informativeText;
    alert.buttons = buttonTitles;
    return AppKitServices::alerts().runModal(alert).response;
}

// --- Changing the drawing

void QLPPanelLayersViewController::perform(BaseUndoInfo* record)
{
    // Takes over the record: callers pass a newly made one and must not delete it.
    std::unique_ptr<BaseUndoInfo> owned(record);
    try {
        if (CUndoManager* bridge = DocumentUndoManager(document())) {
            // From here the undo manager owns the record, which it needs to keep for undoing.
            bridge->PerformUndoInfo(owned.release());
            return;
        }
        // Without an undo manager the change is still made, but the record is destroyed on return
        // and the change cannot be undone.
        owned->Do();
    } catch (const LException&) {
        // A failed change ends in a beep here, so callers get no result and cannot tell whether
        // the change was made. Other exception types pass through.
        AppKitServices::beeper().beep();
    }
}

void QLPPanelLayersViewController::addLayer()
{
    CDocument* doc = document();
    if (!doc || !isAddAvailable())
        return;
    const std::string name = MakeUniqueLayerName("Layer-%d", doc);
    // No row is added here; it appears when the document reports the new layer.
    perform(new CreateNewLayerUndoInfo(doc, name));
}

void QLPPanelLayersViewController::removeLayer()
{
    CDocument* doc = document();
    const QList<int> rows = selectedRows();
    if (!doc || rows.isEmpty())
        return;
    // The panel never takes the last layers away.
    if (rows.size() >= numberOfRowsInTableView())
        return;
    // Held by a unique_ptr until the record takes it, so that cancelling or returning early frees
    // the array. The layers in it are not owned.
    auto layers = std::make_unique<TDynamicArray<Layer*>>();
    int holdingObjects = 0;
    QString lastName;
    for (int row : rows) {
        Layer* layer = currentDocumentLayerAtIndex(row);
        if (!layer)
            continue;
        layers->Append(layer);
        // The name is used only if exactly one layer holds objects, so overwriting it does no
        // harm: with three layers selected and one of them holding objects, the question names
        // that one.
        if (currentDocumentObjectCountForLayer(layer) > 0) {
            ++holdingObjects;
            lastName = QString::fromStdString(layer->GetName());
        }
    }
    if (layers->GetCount() == 0)
        return;
    if (holdingObjects > 0) {
        const bool one = holdingObjects == 1;
        const QString message = one
            ? FillFormat(Localized("Are you sure you want to delete the layer \"%@\"?"), {lastName})
            : Localized("Are you sure you want to delete the layers?");
        const QString informative = one ? Localized("This layer contains shapes.")
                                        : Localized("These layers contain shapes.");
        const int response = presentConfirmationAlertWithMessage(
            message, informative, {Localized("Delete"), Localized("Cancel")});
        // Delete is the first button; any other response leaves the drawing unchanged.
        if (response != AlertResponse::FirstButton)
            return;
    }
    perform(new RemoveLayersUndoInfo(doc, layers.release()));
}

void QLPPanelLayersViewController::renameLayer()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Only starts the editing, in the topmost selected row. The new name is checked and applied in
    // rowDidEndEditingName().
    if (auto* view = qobject_cast<QLPLayerNameRowView*>(cellView(rows.front(), kNameColumn)))
        view->beginEditing();
}

void QLPPanelLayersViewController::mergeLayers()
{
    CDocument* doc = document();
    const QList<int> rows = selectedRows();
    if (!doc || rows.size() < 2)
        return;
    // The rows are in ascending order, so the topmost selected layer is the target and the others
    // are the sources.
    Layer* target = currentDocumentLayerAtIndex(rows.front());
    if (!target)
        return;
    const LongRatio reference = target->GetScaleRatio();
    TDynamicArray<Layer*> sources;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        Layer* layer = currentDocumentLayerAtIndex(rows[i]);
        if (!layer)
            continue;
        sources.Append(layer);
        // One differing scale stops the whole merge before anything has changed. Layers at 1:50
        // and 2:100 can be merged; 1:50 and 1:100 cannot.
        if (!SameScale(reference, layer->GetScaleRatio())) {
            presentAlertWithMessage(
                Localized("You can only merge layers that have the same scale."));
            return;
        }
    }
    if (sources.GetCount() == 0)
        return;
    const std::string name = MakeUniqueLayerName("Merged Layer-%d", doc);
    perform(new MergeLayersUndoInfo(doc, target, sources, name));
}

void QLPPanelLayersViewController::showLayer()
{
    changeFlag(kShowCode, selectedRows());
}

void QLPPanelLayersViewController::grayLayer()
{
    changeFlag(kGrayCode, selectedRows());
}

void QLPPanelLayersViewController::hideLayer()
{
    changeFlag(kHideCode, selectedRows());
}

void QLPPanelLayersViewController::changeFlag(int code, const QList<int>& rows)
{
    // Sorts a copy, so the rows may be given in any order and are changed from the top down.
    QList<int> ascending = rows;
    std::sort(ascending.begin(), ascending.end());
    for (int row : ascending)
        changeFlagForSingleLayer(code, row);
}

void QLPPanelLayersViewController::changeFlagForSingleLayer(int code, qint64 row)
{
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!layer)
        return;
    // Only the bits that control showing are changed; the layer's other flags are kept.
    uint16_t flags = layer->GetFlags();
    switch (code) {
    case kShowCode:
        flags |= Layer::kShownFlags;
        break;
    case kGrayCode:
        // Gray keeps the layer visible but takes the normal bit away. The cast is needed because
        // the bit operators widen the value to int.
        flags = uint16_t((flags | Layer::kVisibleFlag) & ~Layer::kNormalFlag);
        break;
    case kHideCode:
        flags = uint16_t(flags & ~Layer::kShownFlags);
        break;
    default:
        return;
    }
    layer->SetFlags(flags);
    // The panel observes no notification for flag changes, so the cell and the drawing are
    // refreshed here.
    updateViewAtRow(row, kVisibilityColumn);
    updateDocumentUI();
}

// --- Cell views

void QLPPanelLayersViewController::rowDidChangeActivateState(QLPLayerActivateRowView* view)
{
    CDocument* doc = document();
    // The row is looked up from the view at the time of the click, since rows shift when layers
    // are added, removed or moved.
    Layer* layer
        = m_tableView ? currentDocumentLayerAtIndex(m_tableView->rowForView(view)) : nullptr;
    if (!doc || !layer) {
        updateViewAtRow(m_activeLayerIndex, kActivateColumn);
        return;
    }
    // The activate cells and the selection change when the document reports its new active layer,
    // through setActiveLayerIndex().
    perform(new ChangeActiveLayerUndoInfo(doc, layer));
    // A click on the active layer's button changes nothing; it stays on.
    if (view && m_tableView)
        updateActivateView(view, m_tableView->rowForView(view));
}

void QLPPanelLayersViewController::rowDidChangeVisibilityState(QLPLayerVisibilityRowView* view)
{
    const int row = m_tableView ? m_tableView->rowForView(view) : -1;
    Layer* layer = currentDocumentLayerAtIndex(row);
    // The active layer cannot be grayed or hidden, whatever the state of its button.
    if (!layer || layer->IsActive())
        return;
    using State = QLPLayerVisibilityRowView::VisibilityState;
    switch (QLPLayerVisibilityRowView::stateForLayerFlags(layer->GetFlags())) {
    case State::Hidden:
        changeFlagForSingleLayer(kShowCode, row);
        break;
    case State::Visible:
        changeFlagForSingleLayer(kGrayCode, row);
        break;
    case State::Grayed:
        changeFlagForSingleLayer(kHideCode, row);
        break;
    case State::NotSet:
        break;
    }
}

void QLPPanelLayersViewController::rowDidEndEditingName(QLPLayerNameRowView* view)
{
    const int row = m_tableView ? m_tableView->rowForView(view) : -1;
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!view || !layer)
        return;
    const QString name = view->layerNameTextField()->text();
    if (!canRenameLayer(layer, name)) {
        presentAlertWithMessage(
            Localized("That name is already taken. Please choose another one."));
        // A refused name is replaced by the layer's present one, so the cell does not go on
        // showing a name the layer lacks.
        view->layerNameTextField()->setText(QString::fromStdString(layer->GetName()));
        return;
    }
    perform(new RenameLayerUndoInfo(layer, name.toStdString()));
}

void QLPPanelLayersViewController::rowDidChangeScale(QLPLayerScaleRowView* view)
{
    CDocument* doc = document();
    const int row = m_tableView ? m_tableView->rowForView(view) : -1;
    Layer* layer = currentDocumentLayerAtIndex(row);
    if (!doc || !view || !layer)
        return;
    // Entry 0 of the pop-up is scale number 1; separators count as entries, so the numbers agree
    // with the table.
    const LongRatio ratio
        = doc->GetScaleTable()->GetScale(view->scalePopupButton()->currentIndex() + 1);
    // Picking the scale the layer already has makes no undo record.
    if (SameScale(ratio, layer->GetScaleRatio()))
        return;
    perform(new ChangeScaleLayerUndoInfo(layer, ratio));
}

// --- Row dragging

QMimeData* QLPPanelLayersViewController::mimeDataForRows(const QList<int>& rows)
{
    // Only a single row can be dragged; for several selected rows null is returned and no drag
    // begins.
    if (rows.size() != 1 || rows.front() < 0 || rows.front() >= numberOfRowsInTableView())
        return nullptr;
    auto* data = new QMimeData();
    // The data is the token, a space and the row number, so row 3 gives the token followed by "
    // 3".
    data->setData(kDragType, m_dragToken + ' ' + QByteArray::number(rows.front()));
    return data;
}

int QLPPanelLayersViewController::sourceRowOfDrag(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kDragType))
        return -1;
    const QByteArray payload = data->data(kDragType);
    const qsizetype space = payload.indexOf(' ');
    // Data with another controller's token is refused, as its row number refers to a different
    // table.
    if (space < 0 || payload.left(space) != m_dragToken)
        return -1;
    const QByteArray number = payload.mid(space + 1);
    // Plain decimal digits only: no sign, no spaces, no other base.
    if (number.isEmpty() || number.size() > 9
        || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    // Nine digits at most means no value above 999999999, which fits an int. The row is checked
    // against the present layer count because the list may have changed since the drag began.
    const int row = number.toInt();
    return row >= 0 && row < numberOfRowsInTableView() ? row : -1;
}

bool QLPPanelLayersViewController::validateDrop(const QMimeData* data, const QObject* source)
{
    // Qt gives a null source for a drag from another application, so the source test refuses those
    // as well as drags from other widgets.
    return m_tableView && source == m_tableView.data() && sourceRowOfDrag(data) >= 0;
}

bool QLPPanelLayersViewController::acceptDrop(const QMimeData* data, const QObject* source, int row)
{
    if (!validateDrop(data, source))
        return false;
    const int s = sourceRowOfDrag(data);
    // A drop just below the dragged row would ask to place the layer after itself. A row equal to
    // the layer count is allowed and means the end of the list.
    if (row < 0 || row > numberOfRowsInTableView() || row == s + 1)
        return false;
    // The drop names the row to go above, while the move needs the row to go after, hence the 1
    // less. Dragging row 3 to above row 1 places it after row 0; a drop above row 0 gives -1, the
    // front.
    moveRowFromIndex(s, row - 1);
    return true;
}

void QLPPanelLayersViewController::moveRowFromIndex(qint64 source, qint64 destination)
{
    CDocument* doc = document();
    Layer* layer = currentDocumentLayerAtIndex(source);
    if (!doc || !layer)
        return;
    Layer* after = destination < 0 ? nullptr : currentDocumentLayerAtIndex(destination);
    // A null layer to follow stands for the front of the list, so a failed lookup must be caught
    // here or it would send the layer there.
    if (destination >= 0 && !after)
        return;
    perform(new MoveLayerUndoInfo(doc, layer, after));
}

// Must run before a palette with this identifier is made. The factory gives a new controller on
// each call, and the caller has to take ownership of it.
void RegisterLayersPanel()
{
    ControllerRegistry::shared().registerFactory(QLPPanelLayersViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPPanelLayersViewController()); });
}
