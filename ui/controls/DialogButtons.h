#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The Cancel and OK buttons that end a dialog's button row ("cancelButton", "okButton"), OK the
// default; whatever goes before them in the row (a stretch, a revert button) is the caller's.
struct DialogButtons {
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
};

DialogButtons AddCancelAndOk(
    QHBoxLayout* row, QWidget* parent, const QString& cancelTitle, const QString& okTitle);
