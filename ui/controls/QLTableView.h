#pragma once

#include <QString>
#include <QTableView>

#include <set>

// Posted by a QLTableView, with the table view as object, before its selection changes: by the
// user (mouse, keys) or by the program (selectRowIndexes, the selection model's select).
inline const QString QLTableViewSelectionWillChangeNotification =
    QStringLiteral("QLTableViewSelectionWillChangeNotification");

// A table view of whole rows that announces selection changes before they happen.
class QLTableView : public QTableView {
public:
    explicit QLTableView(QWidget* parent = nullptr);

    // Installs the announcing selection model along with the model.
    void setModel(QAbstractItemModel* model) override;

    // Selects the rows (added to the selection when extend is set), after the notification.
    void selectRowIndexes(const std::set<int>& rows, bool extend);
    // The selected rows, ascending.
    std::set<int> selectedRowIndexes() const;
    // The lowest selected row, or -1.
    int selectedRow() const;
};
