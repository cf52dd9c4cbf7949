#pragma once

#include "ui/dialogs/QLPShellWindowController.h"

#include <QList>
#include <QPointer>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <functional>

// The preferences window: the theme, the interface layout and autosave.
class QLLSPreferencesWindowController : public QLPShellWindowController {
    Q_OBJECT

public:
    QString windowNibName() const override
    {
        return QStringLiteral("QLLSPreferencesWindowController");
    }

    QRadioButton* lightModeButton() const { return m_lightModeButton; }
    QRadioButton* darkModeButton() const { return m_darkModeButton; }
    QRadioButton* systemModeButton() const { return m_systemModeButton; }
    QComboBox* interfaceLayoutPopUp() const { return m_interfaceLayoutPopUp; }
    QCheckBox* autosaveCheckbox() const { return m_autosaveCheckbox; }

    void changeTheme(QObject* sender);
    void changeInterfaceLayout(QObject* sender);
    void changeAutoSave(QObject* sender);

protected:
    void windowDidLoad() override;

private:
    QPointer<QRadioButton> m_lightModeButton;
    QPointer<QRadioButton> m_darkModeButton;
    QPointer<QRadioButton> m_systemModeButton;
    QPointer<QComboBox> m_interfaceLayoutPopUp;
    QPointer<QCheckBox> m_autosaveCheckbox;
    QList<QPointer<QRadioButton>> m_buttons;
};

// The three theme buttons: each on exactly when its tag is the given one.
void SwitchThemeButtons(const QList<QPointer<QRadioButton>>& buttons, int tag);
// Applies a theme tag (0 system, 1 light, 2 dark); false for any other tag.
bool ApplyThemeTag(int tag);
// Makes the light, dark and system radio buttons of a theme row.
QList<QPointer<QRadioButton>> MakeThemeButtons(
    QWidget* window, QObject* controller, const std::function<void(QObject*)>& action);
