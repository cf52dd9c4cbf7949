/*
 * Declares a modal controller whose window contents are built in windowDidLoad and reached through
 * two accessors.
 */
#pragma once

#include "ui/dialogs/QLPShellWindowController.h"

#include <QPointer>

#include "ui/controls/QLHyperlinkTextField.h"

#include <QPushButton>

// What is new in this version, run modally; Continue ends the run with 1.
class QLWhatsNewWindowController : public QLPShellWindowController {
    Q_OBJECT

public:
    QString windowNibName() const override { return QStringLiteral("QLWhatsNewWindowController"); }

    QLHyperlinkTextField* completeListLabel() const { return m_completeListLabel; }
    QPushButton* continueButton() const { return m_continueButton; }

    int runModal();
    void continueAction(QObject* sender);

protected:
    void windowDidLoad() override;

private:
    // The window's widget owns both controls. QPointer turns null when Qt deletes them, and is
    // null until windowDidLoad has run.
    QPointer<QLHyperlinkTextField> m_completeListLabel;
    QPointer<QPushButton> m_continueButton;
};
