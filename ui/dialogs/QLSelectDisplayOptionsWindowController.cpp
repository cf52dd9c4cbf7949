/*
 * Builds a window with two radio buttons and a Continue button, and stores which layout was
 * picked. Each radio button carries a tag, 1 for palettes and 0 for a single screen, and the
 * methods compare tags rather than buttons. A click only moves the check mark; the setting is
 * written by onContinue, from the button that is checked at that moment.
 */
#include "ui/dialogs/QLSelectDisplayOptionsWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/PalettesDisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void QLSelectDisplayOptionsWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("Choose a Layout"));
    setMovableByWindowBackground();
    auto* column = new QVBoxLayout(w);
    auto* label = new QLabel(tr("Show the tools and inspectors in floating palettes, or keep "
                                "them inside each drawing's window."),
        w);
    label->setWordWrap(true);
    column->addWidget(label);
    m_palettesStyleButton = new QRadioButton(tr("Palettes"), w);
    m_palettesStyleButton->setObjectName(QStringLiteral("palettesStyleButton"));
    SetButtonTag(m_palettesStyleButton, 1);
    m_singleScreenStyleButton = new QRadioButton(tr("Single Screen"), w);
    m_singleScreenStyleButton->setObjectName(QStringLiteral("singleScreenStyleButton"));
    SetButtonTag(m_singleScreenStyleButton, 0);
    m_buttons = {m_palettesStyleButton, m_singleScreenStyleButton};
    auto* row = new QHBoxLayout();
    for (const auto& button : m_buttons) {
        // Exclusion is done by onChangeStyle instead of Qt. With it off, a click on the checked
        // button unchecks it, and onChangeStyle has to check it again.
        button->setAutoExclusive(false);
        row->addWidget(button);
        QRadioButton* sender = button;
        connect(button, &QRadioButton::clicked, this, [this, sender] { onChangeStyle(sender); });
    }
    column->addLayout(row);
    m_continueButton = new QPushButton(tr("Continue"), w);
    m_continueButton->setObjectName(QStringLiteral("continueButton"));
    m_continueButton->setDefault(true);
    column->addWidget(m_continueButton, 0, Qt::AlignRight);
    connect(
        m_continueButton, &QPushButton::clicked, this, [this] { onContinue(m_continueButton); });
    const int current = PalettesDisplay::palettesDisplay() ? 1 : 0;
    for (const auto& button : m_buttons)
        button->setChecked(ButtonTag(button) == current);
}

void QLSelectDisplayOptionsWindowController::onChangeStyle(QObject* sender)
{
    // Tags 0 and 1 are the layouts, so a null sender or a tag of 2 or more changes nothing.
    if (!sender || ButtonTag(sender) >= 2)
        return;
    for (const auto& button : m_buttons) {
        if (button)
            button->setChecked(ButtonTag(button) == ButtonTag(sender));
    }
}

void QLSelectDisplayOptionsWindowController::onContinue(QObject*)
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
    close();
    // The first checked button decides: tag 1 stores true and tag 0 stores false. With none
    // checked the stored setting stays.
    for (const auto& button : m_buttons) {
        if (button && button->isChecked()) {
            PalettesDisplay::setPalettesDisplay(ButtonTag(button) == 1);
            return;
        }
    }
}
