/*
 * Shows a data source's items as live widgets laid over the rows of a plain list, making those
 * widgets only as they are needed. The internal model holds nothing but a row count, and the
 * delegate supplies sizes but paints nothing. Resizing, scrolling and geometry changes all lead to
 * updateVisibleItems, which makes and releases views and records them in m_items by row. Qt's
 * selection model is the one record of what is selected; selectionChanged copies it to the views
 * that exist and passes user changes to the data source. After the data changes, reloadData must
 * run before the new count is seen.
 */
#include "ui/controls/QLCollectionView.h"

#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/ToolEvent.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <utility>

QLCollectionViewItemView::QLCollectionViewItemView(QWidget* parent)
    : QWidget(parent)
{
    // Clicks go through to the collection view, which selects.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QLCollectionViewItemView::setSelected(bool selected)
{
    // Only the flag changes and no repaint is requested, so a subclass that draws its selection
    // has to do that in its override.
    m_selected = selected;
}

// The rows of the one section; the items themselves are views placed over them.
class QLCollectionView::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setCount(int count)
    {
        // The reset makes the list view drop its selection and index widgets, so rows from the old
        // count cannot linger.
        beginResetModel();
        m_count = count;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent is an item, and items in a flat list have no children.
        return parent.isValid() ? 0 : m_count;
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_count = 0;
};

// Sizes from the data source; the item views draw themselves.
class QLCollectionView::ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(QLCollectionView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QLCollectionViewDataSource* source = m_view->dataSource();
        return source ? source->sizeForItemAtIndexPath(m_view, index.row()) : QSize();
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override { }

private:
    QLCollectionView* m_view;
};

QLCollectionView::QLCollectionView(QWidget* parent)
    : QListView(parent)
    , m_model(new Model(this))
{
    // Items flow left to right and wrap, Adjust wraps them again when the view is resized, and
    // Static keeps the user from dragging them. Scrolling by pixel lets a row taller than the
    // viewport be seen in full.
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSpacing(6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new ItemDelegate(this));
    setModel(m_model);
}

QLCollectionView::~QLCollectionView() = default;

void QLCollectionView::reloadData()
{
    // The map is emptied first, so a data source that asks about an item from didEndDisplayingItem
    // finds it no longer held. The views are released before setCount because releaseItem looks
    // them up by their old rows, which the reset invalidates.
    const QMap<int, QPointer<QLCollectionViewItemView>> items = std::exchange(m_items, {});
    for (auto it = items.begin(); it != items.end(); ++it)
        releaseItem(it.key(), it.value());
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfItemsInSection(this, 0)) : 0;
    m_model->setCount(count);
    updateVisibleItems();
}

int QLCollectionView::numberOfItems() const
{
    return m_model->rowCount(QModelIndex());
}

QLCollectionViewItemView* QLCollectionView::itemAtIndexPath(int indexPath) const
{
    return m_items.value(indexPath).data();
}

int QLCollectionView::indexPathForItem(const QLCollectionViewItemView* item) const
{
    // A held view may have been deleted elsewhere, leaving a null pointer in the map; without this
    // test a null argument would match that entry and return its row.
    if (!item)
        return -1;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it.value() == item)
            return it.key();
    }
    return -1;
}

// Views kept up to a page outside the viewport count too, so the set can be larger than what is on
// screen.
std::set<int> QLCollectionView::indexPathsForVisibleItems() const
{
    std::set<int> paths;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it.value())
            paths.insert(it.key());
    }
    return paths;
}

void QLCollectionView::updateVisibleItems()
{
    // The layout run below can reach updateGeometries, which calls this method again; the flag
    // stops that nested call from changing m_items during the loops.
    if (m_updatingItems || !m_dataSource)
        return;
    const QScopedValueRollback<bool> updating(m_updatingItems, true);
    // The items' places as they are now, not as the next layout pass would put them.
    executeDelayedItemsLayout();
    const QRect shown = viewport()->rect();
    // Views a page or less out of sight are kept, so that scrolling to and fro remakes nothing.
    const QRect kept = shown.adjusted(-shown.width(), -shown.height(), shown.width(), shown.height());
    // For a 300 by 200 viewport, the kept area is 900 by 600 around it. Entries whose view has
    // been deleted are dropped here as well, so the next loop can ask for a new view if the row is
    // in sight.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it.value() && visualRect(m_model->index(it.key())).intersects(kept)) {
            ++it;
            continue;
        }
        const int path = it.key();
        const QPointer<QLCollectionViewItemView> item = it.value();
        // Erasing before the release keeps the iterator valid and means the data source is called
        // when the map no longer has the item.
        it = m_items.erase(it);
        releaseItem(path, item);
    }
    const int count = numberOfItems();
    for (int i = 0; i < count; ++i) {
        const QModelIndex index = m_model->index(i);
        // Making views needs the viewport itself, not the wider kept area, so an item near the
        // edge is not made and released in turn by small scrolls.
        if (m_items.contains(i) || !visualRect(index).intersects(shown))
            continue;
        QLCollectionViewItemView* item = m_dataSource->itemForRepresentedObjectAtIndexPath(this, i);
        if (!item)
            continue;
        m_items.insert(i, item);
        setIndexWidget(index, item);
        // selectionChanged reaches only views that exist, so a row selected while out of sight
        // passes its state to its view here.
        if (selectionModel()->isSelected(index))
            item->setSelected(true);
    }
}

void QLCollectionView::releaseItem(int indexPath, QLCollectionViewItemView* item)
{
    if (!item)
        return;
    // The data source is told while the view is still alive. Deletion is deferred, so the view is
    // hidden to make it vanish at once.
    if (m_dataSource)
        m_dataSource->didEndDisplayingItem(this, item, indexPath);
    item->hide();
    const QModelIndex index = m_model->index(indexPath);
    // Only a view that is still the row's index widget is removed through the list; any other is
    // deleted directly, so neither is deleted twice.
    if (index.isValid() && indexWidget(index) == item)
        setIndexWidget(index, nullptr); // deletes it later
    else
        item->deleteLater();
}

std::set<int> QLCollectionView::selectionIndexPaths() const
{
    std::set<int> paths;
    if (selectionModel()) {
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            paths.insert(index.row());
    }
    return paths;
}

void QLCollectionView::selectItemsAtIndexPaths(const std::set<int>& indexPaths, bool scroll)
{
    // Rows out of range are ignored: with 5 items, {2, 9} selects row 2 alone. An empty result
    // still clears the old selection through ClearAndSelect.
    QItemSelection selection;
    for (const int path : indexPaths) {
        if (path >= 0 && path < numberOfItems())
            selection.select(m_model->index(path), m_model->index(path));
    }
    // The flag keeps selectionChanged from reporting this to the data source, while the item views
    // are still updated. NoUpdate moves the current index, where keyboard navigation starts,
    // without touching the selection.
    m_selectingByProgram = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty())
        selectionModel()->setCurrentIndex(
            selection.indexes().first(), QItemSelectionModel::NoUpdate);
    m_selectingByProgram = false;
    if (scroll) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
}

void QLCollectionView::invalidateLayout()
{
    // The layout asks the delegate for sizes again, and updateGeometries then makes views for rows
    // that the new sizes bring into sight.
    doItemsLayout();
    updateGeometries();
    viewport()->update();
}

bool QLCollectionView::isReturnOrEnterKeyEvent(const ToolEvent& event)
{
    return isEvent(event, u'\x03') || isEvent(event, u'\r');
}

bool QLCollectionView::isEvent(const ToolEvent& event, char16_t sentWithKey)
{
    const QString& characters = event.charactersIgnoringModifiers();
    return event.isKeyEvent() && characters.size() == 1 && characters[0] == QChar(sentWithKey);
}

void QLCollectionView::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        // Empty space: the selection stays.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void QLCollectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click has already selected the item under it, so the choice
    // reported includes that item.
    if (!selectionIndexPaths().empty())
        reportChoice();
    QListView::mouseDoubleClickEvent(event);
}

void QLCollectionView::keyPressEvent(QKeyEvent* event)
{
    if (isReturnOrEnterKeyEvent(toolEventFromQtKeyEvent(*event))
        && !selectionIndexPaths().empty()) {
        reportChoice();
        // Accepting the event stops it from going on to the parent, where a dialog could press its
        // default button. Without a selection the key takes the normal path.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void QLCollectionView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    updateVisibleItems();
}

void QLCollectionView::scrollContentsBy(int dx, int dy)
{
    // The base class moves the contents first, because updateVisibleItems tests rows at their new
    // positions.
    QListView::scrollContentsBy(dx, dy);
    updateVisibleItems();
}

void QLCollectionView::updateGeometries()
{
    QListView::updateGeometries();
    updateVisibleItems();
}

void QLCollectionView::selectionChanged(
    const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    for (const QModelIndex& index : deselected.indexes()) {
        if (QLCollectionViewItemView* item = itemAtIndexPath(index.row()))
            item->setSelected(false);
    }
    for (const QModelIndex& index : selected.indexes()) {
        if (QLCollectionViewItemView* item = itemAtIndexPath(index.row()))
            item->setSelected(true);
    }
    // Moving from row 2 to row 5 clears view 2, marks view 5 and reports {5}. A change that only
    // deselects is not reported.
    if (!m_selectingByProgram && m_dataSource && !selected.isEmpty())
        m_dataSource->didSelectItemsAtIndexPaths(this, selectionIndexPaths());
}

void QLCollectionView::reportChoice()
{
    if (m_wsDelegate)
        m_wsDelegate->didChooseItemAtIndexPathes(this, selectionIndexPaths());
}
