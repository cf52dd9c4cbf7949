/*
 * Builds a window with three theme buttons and a Continue button. A click goes through
 * changeTheme, which moves the check mark and applies the theme at once, while the stored choice
 * is written only by onContinue, from the button then checked. The tag of a button links these
 * steps, and windowDidLoad passes the stored theme as a tag to check the matching button.
 */
#include "ui/dialogs/QLSelectThemeWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/dialogs/QLLSPreferencesWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void QLSelectThemeWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("Choose a Theme"));
    setMovableByWindowBackground();
    auto* column = new QVBoxLayout(w);
    m_descriptionLabel = new QLabel(tr("Choose your preferred color theme: Light, Dark, or "
                                       "System to follow the desktop's appearance."),
        w);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setWordWrap(true);
    column->addWidget(m_descriptionLabel);
    m_buttons = MakeThemeButtons(w, this, [this](QObject* sender) { changeTheme(sender); });
    // The list must hold at least three buttons, in the order light, dark, system, since they are
    // told apart here by position alone.
    m_lightModeButton = m_buttons[0];
    m_darkModeButton = m_buttons[1];
    m_systemModeButton = m_buttons[2];
    auto* row = new QHBoxLayout();
    for (const auto& button : m_buttons)
        row->addWidget(button);
    column->addLayout(row);
    m_continueButton = new QPushButton(tr("Continue"), w);
    m_continueButton->setObjectName(QStringLiteral("continueButton"));
    m_continueButton->setDefault(true);
    column->addWidget(m_continueButton, 0, Qt::AlignRight);
    connect(
        m_continueButton, &QPushButton::clicked, this, [this] { onContinue(m_continueButton); });
    SwitchThemeButtons(m_buttons, AppearanceThemes::storedUserSelectedTheme());
}

void QLSelectThemeWindowController::changeTheme(QObject* sender)
{
    const int tag = ButtonTag(sender);
    SwitchThemeButtons(m_buttons, tag);
    ApplyThemeTag(tag);
}

void QLSelectThemeWindowController::onContinue(QObject*)
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
    close();
    for (const QPointer<QRadioButton>& button : m_buttons) {
        if (button && button->isChecked()) {
            const int tag = ButtonTag(button);
            // Tags 1 and 2 are stored as they are and anything else becomes 0, which keeps the
            // cast in range: a tag of -1 would otherwise turn into 255.
            AppearanceThemes::setStoredUserSelectedTheme(tag == 1 || tag == 2 ? uint8_t(tag) : 0);
            return;
        }
    }
}
