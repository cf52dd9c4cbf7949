#pragma once

#include "platform/appkit/AlertPresenter.h"

class QMessageBox;

// Alerts as message boxes: the first button is the default one, a "Cancel" button answers
// Escape, the texts are shown as plain text.
class QtAlertPresenter final : public AlertPresenter {
public:
    AlertResult runModal(const Alert& alert) override;
    using AlertPresenter::runModal;
    void beginSheet(const Alert& alert, QWidget* window, Completion completion) override;

private:
    static QMessageBox* makeBox(const Alert& alert, QWidget* parent);
    static AlertResult resultOf(QMessageBox& box, const Alert& alert);
};
