/*
 * Declares a two-button layout chooser whose widgets are created in windowDidLoad, so the widget
 * accessors return null until the window has loaded.
 */
#pragma once

#include "ui/dialogs/QLPShellWindowController.h"

#include <QList>
#include <QPointer>

#include <QPushButton>
#include <QRadioButton>

// The first-run chooser of the interface layout: floating palettes or a single screen.
class QLSelectDisplayOptionsWindowController : public QLPShellWindowController {
    Q_OBJECT

public:
    QString windowNibName() const override
    {
        return QStringLiteral("QLSelectDisplayOptionsWindowController");
    }

    QRadioButton* palettesStyleButton() const { return m_palettesStyleButton; }
    QRadioButton* singleScreenStyleButton() const { return m_singleScreenStyleButton; }
    QPushButton* continueButton() const { return m_continueButton; }

    void onChangeStyle(QObject* sender);
    void onContinue(QObject* sender);

protected:
    void windowDidLoad() override;

private:
    QPointer<QRadioButton> m_palettesStyleButton;
    QPointer<QRadioButton> m_singleScreenStyleButton;
    QPointer<QPushButton> m_continueButton;
    // The same two buttons as above, in the order they are shown, so that checking and reading
    // them can be one loop over tags.
    QList<QPointer<QRadioButton>> m_buttons;
};
