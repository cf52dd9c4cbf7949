/*
 * Builds the preferences window and carries each change straight to its setting, with no OK or
 * Cancel step. windowDidLoad creates the controls, shows the stored values and then connects the
 * signals to the three change methods. The theme row is made by free functions that take the
 * window, the controller and an action, and know a button only by its tag. The tag is also the
 * value that is applied and stored: 0 system, 1 light, 2 dark.
 */
#include "ui/dialogs/QLLSPreferencesWindowController.h"

#include "engine/fileio/PreferencesStorage.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/controls/PalettesDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShortcut>

// Sets every button, not just the matching one, because the buttons do not exclude each other. A
// tag that no button carries turns them all off.
void SwitchThemeButtons(const QList<QPointer<QRadioButton>>& buttons, int tag)
{
    for (const QPointer<QRadioButton>& button : buttons) {
        if (button)
            button->setChecked(ButtonTag(button) == tag);
    }
}

bool ApplyThemeTag(int tag)
{
    // The range is checked before the cast to eight bits, which would otherwise turn 256 into 0,
    // the system theme.
    if (tag < 0 || tag > 2)
        return false;
    AppearanceThemes::applyUserSelectedTheme(uint8_t(tag));
    return true;
}

QList<QPointer<QRadioButton>> MakeThemeButtons(
    QWidget* window, QObject* controller, const std::function<void(QObject*)>& action)
{
    struct Row {
        const char* outlet;
        const char* title;
        int tag;
    };
    // The row order is the display order and differs from the tag order. windowDidLoad picks the
    // buttons by position, so the order must stay light, dark, system.
    const Row rows[] = {{"lightModeButton", "Light", 1}, {"darkModeButton", "Dark", 2},
        {"systemModeButton", "System", 0}};
    QList<QPointer<QRadioButton>> buttons;
    for (const Row& row : rows) {
        auto* button
            = new QRadioButton(QCoreApplication::translate("QLLSPreferences", row.title), window);
        button->setObjectName(QString::fromLatin1(row.outlet));
        // The controller keeps the buttons exclusive.
        button->setAutoExclusive(false);
        SetButtonTag(button, row.tag);
        QRadioButton* sender = button;
        // The clicked signal is not sent by setChecked, so setting the buttons from code does not
        // run the action again.
        QObject::connect(
            button, &QRadioButton::clicked, controller, [action, sender] { action(sender); });
        buttons.append(button);
    }
    return buttons;
}

void QLLSPreferencesWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("Preferences"));
    auto* form = new QFormLayout(w);
    m_buttons = MakeThemeButtons(w, this, [this](QObject* sender) { changeTheme(sender); });
    // These positions follow the rows in MakeThemeButtons.
    m_lightModeButton = m_buttons[0];
    m_darkModeButton = m_buttons[1];
    m_systemModeButton = m_buttons[2];
    auto* themes = new QHBoxLayout();
    for (const auto& button : m_buttons)
        themes->addWidget(button);
    form->addRow(tr("Appearance:"), themes);

    m_interfaceLayoutPopUp = new QComboBox(w);
    m_interfaceLayoutPopUp->setObjectName(QStringLiteral("interfaceLayoutPopUp"));
    // Index 0 is the single screen and index 1 the palettes; the code that loads the setting and
    // changeInterfaceLayout both rely on it.
    m_interfaceLayoutPopUp->addItem(tr("Single Screen"));
    m_interfaceLayoutPopUp->addItem(tr("Palettes"));
    form->addRow(tr("Interface layout:"), m_interfaceLayoutPopUp);

    m_autosaveCheckbox = new QCheckBox(tr("Save changes automatically"), w);
    m_autosaveCheckbox->setObjectName(QStringLiteral("autosaveCheckbox"));
    form->addRow(QString(), m_autosaveCheckbox);

    SwitchThemeButtons(m_buttons, AppearanceThemes::storedUserSelectedTheme());
    m_interfaceLayoutPopUp->setCurrentIndex(PalettesDisplay::palettesDisplay() ? 1 : 0);
    m_autosaveCheckbox->setChecked(GetUseAutoSavePreference());

    // Escape closes the window, as it does a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    escape->setObjectName(QStringLiteral("closeShortcut"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, w, &QWidget::close);

    // Both signals here report only what the user does, so showing the stored values does not
    // write them back.
    connect(m_interfaceLayoutPopUp, &QComboBox::activated, this,
        [this] { changeInterfaceLayout(m_interfaceLayoutPopUp); });
    connect(m_autosaveCheckbox, &QCheckBox::clicked, this,
        [this] { changeAutoSave(m_autosaveCheckbox); });
}

void QLLSPreferencesWindowController::changeTheme(QObject* sender)
{
    const int tag = ButtonTag(sender);
    // Comes first, since the click may have just unchecked the current button; the row is right
    // again whether or not the theme changes.
    SwitchThemeButtons(m_buttons, tag);
    // Only a tag that was applied is stored, so an invalid one never reaches the preferences.
    if (ApplyThemeTag(tag))
        AppearanceThemes::setStoredUserSelectedTheme(uint8_t(tag));
}

void QLLSPreferencesWindowController::changeInterfaceLayout(QObject* sender)
{
    auto* popUp = qobject_cast<QComboBox*>(sender);
    // A sender that is not a combo box counts as index 0 and selects the single screen.
    PalettesDisplay::setPalettesDisplay(popUp && popUp->currentIndex() == 1);
}

void QLLSPreferencesWindowController::changeAutoSave(QObject* sender)
{
    auto* box = qobject_cast<QCheckBox*>(sender);
    // The box already has its new state when clicked arrives. A sender of another type turns
    // autosave off.
    SetUseAutoSavePreference(box && box->isChecked());
}
