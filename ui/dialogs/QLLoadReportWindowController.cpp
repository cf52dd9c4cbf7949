/*
 * Lists report names in a table and runs the dialog as a sheet, passing the response to the
 * caller's completion handler. beginSheetModalFor() builds the window if needed and marks the
 * sheet as running; load() and cancel() then go through end(), which does nothing unless that mark
 * is set. No row is selected at the start and Load stays enabled, so a handler that gets OK must
 * still check selectedReportIndex() for -1.
 */
#include "ui/dialogs/QLLoadReportWindowController.h"

#include "platform/appkit/AppKitServices.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLLoadReportWindowController", text);
}

} // namespace

QLLoadReportWindowController::QLLoadReportWindowController() = default;

QLLoadReportWindowController::QLLoadReportWindowController(const QStringList& reportNames)
    : m_names(reportNames)
{
}

QLLoadReportWindowController::~QLLoadReportWindowController() = default;

QWidget* QLLoadReportWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLLoadReportWindowController"));
    dialog->setWindowTitle(Tr("Load Report"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    m_table = new QTableWidget(int(m_names.size()), 1, dialog);
    m_table->setObjectName(QStringLiteral("reportsListView"));
    m_table->setHorizontalHeaderLabels({Tr("Report")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < m_names.size(); ++row) {
        // Each row's cell view shows the name in its text field.
        auto* cell = new QLabel(m_names[row]);
        cell->setObjectName(QStringLiteral("reportName"));
        // The table takes ownership of the label. No QTableWidgetItem is made for the row, which
        // matters to how the selection is read in selectedReportIndex().
        m_table->setCellWidget(row, 0, cell);
    }
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(Tr("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* loadButton = new QPushButton(Tr("Load"), dialog);
    loadButton->setObjectName(QStringLiteral("loadButton"));
    loadButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(loadButton);
    layout->addLayout(buttons);
    QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    QObject::connect(loadButton, &QPushButton::clicked, this, [this] { load(); });
    m_table->clearSelection();
    // Clearing the selection leaves the current cell alone, so that is reset too and the dialog
    // opens with no row marked.
    m_table->setCurrentCell(-1, -1);
    return dialog;
}

void QLLoadReportWindowController::beginSheetModalFor(
    QWidget* parent, ModalRunner::Completion completionHandler)
{
    QWidget* sheet = window();
    // Set before the sheet begins, since end() drops any response while this is false.
    m_isSheet = true;
    // The completion may run after this controller has been deleted. The guarded pointer then
    // reads null and the flag is skipped, but the caller's handler is still told the response.
    QPointer<QLLoadReportWindowController> self(this);
    AppKitServices::modalRunner().beginSheet(
        sheet, parent, [self, completionHandler = std::move(completionHandler)](int response) {
            // The flag falls before the handler runs, so isSheet() is already false inside it.
            if (self)
                self->m_isSheet = false;
            if (completionHandler)
                completionHandler(response);
        });
}

void QLLoadReportWindowController::end(int response)
{
    if (m_isSheet && m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), response);
}

void QLLoadReportWindowController::load()
{
    end(ModalResponse::OK);
}

void QLLoadReportWindowController::cancel()
{
    end(ModalResponse::Cancel);
}

int QLLoadReportWindowController::selectedReportIndex() const
{
    if (!m_table)
        return -1;
    // Asks the selection model for rows, because selectedItems() would find nothing in a table
    // filled with cell widgets alone.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}
