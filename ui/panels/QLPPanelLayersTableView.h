#pragma once

#include <QTableWidget>

class QMimeData;

// What the layers table asks its controller about dragged rows.
class QLPPanelLayersTableDragDelegate {
public:
    // The data of a drag of the rows, or none when they may not be dragged.
    virtual QMimeData* mimeDataForRows(const QList<int>& rows) = 0;
    // Whether a drag from source carrying data may drop here.
    virtual bool validateDrop(const QMimeData* data, const QObject* source) = 0;
    // A drop just above row (the row count: below the last row); true when taken.
    virtual bool acceptDrop(const QMimeData* data, const QObject* source, int row) = 0;

protected:
    ~QLPPanelLayersTableDragDelegate() = default;
};

// The table of the layers panel: one row of cell widgets per layer, rows selected by the mouse
// and reordered by dragging one of them.
class QLPPanelLayersTableView : public QTableWidget {
    Q_OBJECT

public:
    explicit QLPPanelLayersTableView(QWidget* parent = nullptr);

    void setDragDelegate(QLPPanelLayersTableDragDelegate* delegate) { m_dragDelegate = delegate; }
    // The row a drop at a point of the viewport goes above.
    int dropRowAt(const QPoint& position) const;
    QList<int> selectedRowNumbers() const;
    // The row whose cell view is view or holds it; -1 when none.
    int rowForView(const QWidget* view) const;
    // Selects exactly the row (none for a row outside the table).
    void selectOnlyRow(int row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool validate(QDropEvent* event);

    QLPPanelLayersTableDragDelegate* m_dragDelegate = nullptr;
    int m_dropIndicatorRow = -1;
};
