/*
 * Offers a list of names in a one-column table and ends its sheet with OK or Cancel. window()
 * builds the dialog on its first call and hands back the same one afterwards. A change of
 * selection decides whether Load is enabled, while the two buttons and a double click on a row all
 * finish in endSheet(). That response carries no row, so the caller asks selectedNameIndex() which
 * name was chosen.
 */
#include "ui/dialogs/QLLoadLayerWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLLoadLayerWindowController", text);
}

// Reports double clicks on the table with the row under the pointer (-1 outside the rows).
class DoubleClickFilter final : public QObject {
public:
    // The table is the filter's parent and deletes it. The controller owns the window that holds
    // the table, so both raw pointers stay valid as long as the filter can receive events.
    DoubleClickFilter(QTableWidget* table, QLLoadLayerWindowController* controller)
        : QObject(table)
        , m_table(table)
        , m_controller(controller)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The filter sits on the viewport, so the event position is already in the coordinates
            // indexAt() expects. Below the last row the index is invalid and row() gives -1, which
            // onDoubleClick() ignores.
            m_controller->onDoubleClick(m_table->indexAt(mouse->position().toPoint()).row());
            // Swallows the event, so the table does no double-click handling of its own; the first
            // press of the pair has already selected the row.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* m_table;
    QLLoadLayerWindowController* m_controller;
};

} // namespace

QLLoadLayerWindowController::QLLoadLayerWindowController() = default;

QLLoadLayerWindowController::QLLoadLayerWindowController(const QStringList& names)
    : m_names(names)
{
}

QLLoadLayerWindowController::~QLLoadLayerWindowController() = default;

QString QLLoadLayerWindowController::objectValueForRow(int row) const
{
    // A row outside the list gives a null string instead of an out-of-range access: with three
    // names, rows -1 and 3 both do.
    return row >= 0 && row < m_names.size() ? m_names[row] : QString();
}

QWidget* QLLoadLayerWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLLoadLayerWindowController"));
    dialog->setWindowTitle(Tr("Load Layer"));
    // Ownership passes to m_window here; the widgets made below are children of the dialog and go
    // with it.
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    m_table = new QTableWidget(int(m_names.size()), 1, dialog);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setHorizontalHeaderLabels({Tr("Layer")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < m_names.size(); ++row)
        m_table->setItem(row, 0, new QTableWidgetItem(objectValueForRow(row)));
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(Tr("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_load = new QPushButton(Tr("Load"), dialog);
    m_load->setObjectName(QStringLiteral("loadButton"));
    m_load->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_load);
    layout->addLayout(buttons);
    QObject::connect(m_table, &QTableWidget::itemSelectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    m_table->viewport()->installEventFilter(new DoubleClickFilter(m_table, this));
    QObject::connect(m_load, &QPushButton::clicked, this, [this] { onButton(0); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { onButton(1); });
    // An empty list leaves nothing to load.
    m_load->setEnabled(false);
    if (!m_names.isEmpty())
        m_table->selectRow(0);
    // Called by hand because an empty list selects nothing and so sends no itemSelectionChanged.
    tableViewSelectionDidChange();
    return dialog;
}

int QLLoadLayerWindowController::selectedNameIndex() const
{
    if (!m_table)
        return -1;
    // With one column and single selection there is at most one selected item, so the first item's
    // row is the answer.
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

void QLLoadLayerWindowController::tableViewSelectionDidChange()
{
    const int row = selectedNameIndex();
    if (m_load)
        m_load->setEnabled(row >= 0 && row < m_names.size());
}

void QLLoadLayerWindowController::onButton(int tag)
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(
            m_window.get(), tag == 0 ? ModalResponse::OK : ModalResponse::Cancel);
}

void QLLoadLayerWindowController::onDoubleClick(int clickedRow)
{
    // clickedRow just proves that the click hit a row; the row to load is the selected one, the
    // same that the Load button would use.
    const int row = selectedNameIndex();
    if (!m_window || clickedRow < 0 || row < 0 || row >= m_names.size())
        return;
    AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}
