#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <memory>

// Picks one name of a list the caller gives, in a sheet the caller begins on a window of its
// choice; the sheet ends with 1 to load the selected row, 0 to cancel.
class QLLoadLayerWindowController : public QObject {
public:
    QLLoadLayerWindowController();
    explicit QLLoadLayerWindowController(const QStringList& names);
    ~QLLoadLayerWindowController() override;

    QWidget* window();
    const QStringList& names() const { return m_names; }

    int numberOfRowsInTableView() const { return int(m_names.size()); }
    QString objectValueForRow(int row) const;
    void tableViewSelectionDidChange();
    // -1 when none.
    int selectedNameIndex() const;
    // Tag 0 loads; any other cancels.
    void onButton(int tag);
    // Loads when the double click was on a row.
    void onDoubleClick(int clickedRow);

    QTableWidget* tableView() const { return m_table; }
    QPushButton* loadButton() const { return m_load; }

private:
    QStringList m_names;
    std::unique_ptr<QWidget> m_window;
    QPointer<QTableWidget> m_table;
    QPointer<QPushButton> m_load;
};
