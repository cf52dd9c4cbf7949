/*
 * Shows a table selected by whole rows and posts a notification just before its selection changes.
 * A setModel() with a model swaps Qt's selection model for one that checks, in its range overload
 * of select(), whether the command would alter anything. Clicks, keys and selectRowIndexes() meet
 * in that overload, so the check and the post sit in one place. Observers run before the inherited
 * select, and so still read the old selection.
 */
#include "ui/controls/QLTableView.h"

#include "platform/appkit/PlatformNotificationCenter.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace {

// Posts the notification before every select that would change what is selected.
class AnnouncingSelectionModel : public QItemSelectionModel {
public:
    AnnouncingSelectionModel(QAbstractItemModel* model, QLTableView* table)
        : QItemSelectionModel(model, table)
        , m_table(table)
    {
    }

    using QItemSelectionModel::select;

    void select(const QModelIndex& index, SelectionFlags command) override
    {
        // The inherited method forwards to the range overload below.
        QItemSelectionModel::select(index, command);
    }

    void select(const QItemSelection& selection, SelectionFlags command) override
    {
        if (command != NoUpdate && changes(selection, command)) {
            PlatformNotificationCenter::defaultCenter().post(
                QLTableViewSelectionWillChangeNotification, m_table);
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    // Works out the outcome without touching the selection. With ClearAndSelect and Rows on row 2
    // of a three-column table, cell (2, 0) widens to three cells; if those three are what is
    // selected already, sizes and contents match and nothing is posted.
    bool changes(const QItemSelection& selection, SelectionFlags command) const
    {
        QItemSelection wanted = selection;
        if (command & Rows) {
            QItemSelection rows;
            for (const QItemSelectionRange& range : selection) {
                const QModelIndex parent = range.parent();
                rows.select(model()->index(range.top(), 0, parent),
                    model()->index(range.bottom(), model()->columnCount(parent) - 1, parent));
            }
            wanted = rows;
        }
        const QModelIndexList current = selectedIndexes();
        const QModelIndexList next = wanted.indexes();
        if (command & Clear) {
            if (!(command & (Select | Toggle)))
                return !current.isEmpty();
            if (current.size() != next.size())
                return true;
            for (const QModelIndex& index : next) {
                if (!current.contains(index))
                    return true;
            }
            return false;
        }
        // Toggling flips whatever it is given, so one index is enough.
        if (command & Toggle)
            return !next.isEmpty();
        for (const QModelIndex& index : next) {
            const bool selected = current.contains(index);
            if ((command & Select) && !selected)
                return true;
            if ((command & Deselect) && selected)
                return true;
        }
        return false;
    }

    QLTableView* m_table;
};

} // namespace

QLTableView::QLTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
}

void QLTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (!model)
        return;
    // For a new model the base call has just installed a plain selection model owned by this view;
    // it is dropped once replaced.
    QItemSelectionModel* old = selectionModel();
    setSelectionModel(new AnnouncingSelectionModel(model, this));
    if (old && old->parent() == this)
        old->deleteLater();
}

// Rows {1, 3, 99} in a table of five select 1 and 3 and make 1 current. With no valid row left,
// the selection is cleared unless extend is set.
void QLTableView::selectRowIndexes(const std::set<int>& rows, bool extend)
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !model())
        return;
    QItemSelection wanted;
    int first = -1;
    for (const int row : rows) {
        if (row < 0 || row >= model()->rowCount(rootIndex()))
            continue;
        // Column 0 stands for the row; the Rows flag below widens it to the full width.
        wanted.select(model()->index(row, 0, rootIndex()), model()->index(row, 0, rootIndex()));
        if (first < 0)
            first = row;
    }
    const auto command = (extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
        | QItemSelectionModel::Rows;
    // One call for the whole set means at most one notification.
    selection->select(wanted, command);
    // NoUpdate moves the current index without a second change of selection.
    if (first >= 0)
        selection->setCurrentIndex(model()->index(first, 0, rootIndex()), QItemSelectionModel::NoUpdate);
}

std::set<int> QLTableView::selectedRowIndexes() const
{
    std::set<int> rows;
    if (const QItemSelectionModel* selection = selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows())
            rows.insert(index.row());
    }
    return rows;
}

int QLTableView::selectedRow() const
{
    const std::set<int> rows = selectedRowIndexes();
    return rows.empty() ? -1 : *rows.begin();
}
