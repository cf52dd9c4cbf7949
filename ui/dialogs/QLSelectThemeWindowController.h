/*
 * Declares a theme chooser that keeps its three radio buttons both by name and in one list; the
 * widgets are made in windowDidLoad, so the widget accessors return null before that.
 */
#pragma once

#include "ui/dialogs/QLPShellWindowController.h"

#include <QList>
#include <QPointer>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The first-run theme chooser: a theme picked shows at once and is stored by Continue.
class QLSelectThemeWindowController : public QLPShellWindowController {
    Q_OBJECT

public:
    QString windowNibName() const override
    {
        return QStringLiteral("QLSelectThemeWindowController");
    }

    QRadioButton* lightModeButton() const { return m_lightModeButton; }
    QRadioButton* darkModeButton() const { return m_darkModeButton; }
    QRadioButton* systemModeButton() const { return m_systemModeButton; }
    QLabel* descriptionLabel() const { return m_descriptionLabel; }
    QPushButton* continueButton() const { return m_continueButton; }

    void changeTheme(QObject* sender);
    void onContinue(QObject* sender);

protected:
    void windowDidLoad() override;

private:
    QPointer<QRadioButton> m_lightModeButton;
    QPointer<QRadioButton> m_darkModeButton;
    QPointer<QRadioButton> m_systemModeButton;
    QPointer<QLabel> m_descriptionLabel;
    QPointer<QPushButton> m_continueButton;
    // The buttons in the order MakeThemeButtons returns them; the three named pointers are its
    // items 0, 1 and 2.
    QList<QPointer<QRadioButton>> m_buttons;
};
