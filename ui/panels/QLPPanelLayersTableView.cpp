/*
 * Adds reordering by drag to a table of cell widgets. A drag starts with data made by the
 * delegate; enter and move events ask the delegate through validate(), and a line marks the gap
 * nearest the pointer. A drop hands the delegate the row number of that gap. The table moves no
 * rows itself; that is left to the delegate.
 */
#include "ui/panels/QLPPanelLayersTableView.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

QLPPanelLayersTableView::QLPPanelLayersTableView(QWidget* parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Off because paintEvent() draws its own line between rows.
    setDropIndicatorShown(false);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    viewport()->setAcceptDrops(true);
}

int QLPPanelLayersTableView::dropRowAt(const QPoint& position) const
{
    const int row = rowAt(position.y());
    if (row < 0)
        return position.y() < 0 ? 0 : rowCount();
    // The lower half of a row counts as the gap below it. With 24-pixel rows and no scrolling, row
    // 2 spans 48 to 71 and its centre is 59, so a drop at 59 gives 2 and one at 60 gives 3.
    const QRect r = visualRect(model()->index(row, 0));
    return position.y() > r.center().y() ? row + 1 : row;
}

QList<int> QLPPanelLayersTableView::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model need not list rows from top to bottom; callers rely on the first being
    // the topmost.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int QLPPanelLayersTableView::rowForView(const QWidget* view) const
{
    // Climbs from the view through its parents, so a button deep inside a cell still finds its
    // row.
    for (; view; view = view->parentWidget()) {
        for (int row = 0; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                if (cellWidget(row, column) == view)
                    return row;
            }
        }
    }
    return -1;
}

void QLPPanelLayersTableView::selectOnlyRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectionModel()->select(
        model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made.
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void QLPPanelLayersTableView::startDrag(Qt::DropActions)
{
    if (!m_dragDelegate)
        return;
    QMimeData* data = m_dragDelegate->mimeDataForRows(selectedRowNumbers());
    if (!data)
        return;
    // The base class is not called: after a move it would remove or clear the dragged rows itself.
    // The drag object takes over the data.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

bool QLPPanelLayersTableView::validate(QDropEvent* event)
{
    const bool ok
        = m_dragDelegate && m_dragDelegate->validateDrop(event->mimeData(), event->source());
    if (ok) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    return ok;
}

void QLPPanelLayersTableView::dragEnterEvent(QDragEnterEvent* event)
{
    validate(event);
}

void QLPPanelLayersTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // A refused drag gives -1, which also wipes a line drawn earlier.
    const int row = validate(event) ? dropRowAt(event->position().toPoint()) : -1;
    if (row != m_dropIndicatorRow) {
        m_dropIndicatorRow = row;
        viewport()->update();
    }
}

void QLPPanelLayersTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropIndicatorRow = -1;
    viewport()->update();
    event->accept();
}

void QLPPanelLayersTableView::dropEvent(QDropEvent* event)
{
    m_dropIndicatorRow = -1;
    viewport()->update();
    // QTableWidget's own drop handling is bypassed, since it would move table items and not what
    // the rows stand for.
    const int row = dropRowAt(event->position().toPoint());
    if (m_dragDelegate && m_dragDelegate->acceptDrop(event->mimeData(), event->source(), row)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void QLPPanelLayersTableView::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (m_dropIndicatorRow < 0)
        return;
    // The line lies at the top of the row, or below the last row when the indicator equals the row
    // count: with five 24-pixel rows, indicator 5 gives 96 + 24 = 120. An empty table has it at 0.
    int y = 0;
    if (m_dropIndicatorRow < rowCount())
        y = rowViewportPosition(m_dropIndicatorRow);
    else if (rowCount() > 0)
        y = rowViewportPosition(rowCount() - 1) + rowHeight(rowCount() - 1);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
