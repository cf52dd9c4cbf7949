#pragma once

#include "platform/appkit/ModalRunner.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <memory>

// Picks one report name of a list the caller gives, in a sheet it begins itself; the handler
// is told 1 to load the selected row (which may be none), 0 to cancel.
class QLLoadReportWindowController : public QObject {
public:
    QLLoadReportWindowController();
    explicit QLLoadReportWindowController(const QStringList& reportNames);
    ~QLLoadReportWindowController() override;

    QWidget* window();
    const QStringList& reportNames() const { return m_names; }

    void beginSheetModalFor(QWidget* parent, ModalRunner::Completion completionHandler);
    bool isSheet() const { return m_isSheet; }
    void load();
    void cancel();

    int numberOfRowsInTableView() const { return int(m_names.size()); }
    // -1 when none.
    int selectedReportIndex() const;

    QTableWidget* reportsListView() const { return m_table; }

private:
    void end(int response);

    QStringList m_names;
    bool m_isSheet = false;
    std::unique_ptr<QWidget> m_window;
    QPointer<QTableWidget> m_table;
};
