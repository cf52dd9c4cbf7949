/*
 * Builds the window's contents in code and runs it modally until Continue is clicked.
 * windowDidLoad creates the label, link and button; the button's click reaches continueAction,
 * which stops the modal run with OK, and runModal then closes the window and hands that response
 * to its caller.
 */
#include "ui/dialogs/QLWhatsNewWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/QLHyperlinkTextField.h"
#include "ui/controls/QLURLStringConstants.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void QLWhatsNewWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("What's New in Quillon"));
    setMovableByWindowBackground();
    auto* column = new QVBoxLayout(w);
    auto* summary = new QLabel(tr("This version brings the drawing tools, the document window "
                                  "with its rulers, guides and grid, printing and export to "
                                  "PDF and images, and a choice of light and dark themes."),
        w);
    summary->setObjectName(QStringLiteral("summaryLabel"));
    summary->setWordWrap(true);
    column->addWidget(summary);
    m_completeListLabel = new QLHyperlinkTextField(w);
    m_completeListLabel->setObjectName(QStringLiteral("completeListLabel"));
    m_completeListLabel->setText(tr("See the complete list of changes"));
    // The label is made in code rather than loaded from a nib, so awakeFromNib has to be called by
    // hand.
    m_completeListLabel->awakeFromNib();
    column->addWidget(m_completeListLabel);
    m_continueButton = new QPushButton(tr("Continue"), w);
    m_continueButton->setObjectName(QStringLiteral("continueButton"));
    m_continueButton->setDefault(true);
    column->addWidget(m_continueButton, 0, Qt::AlignRight);
    // With this as context object, Qt drops the connection when the controller is destroyed, so
    // the lambda cannot run on a dead controller.
    connect(m_continueButton, &QPushButton::clicked, this,
        [this] { continueAction(m_continueButton); });
    const QString address = QLURLStringConstants::harbrookWhatsNewURLString();
    m_completeListLabel->setLinkedRefPath(address);
    // No page to link to.
    m_completeListLabel->setVisible(!address.isEmpty());
}

int QLWhatsNewWindowController::runModal()
{
    const int response = runModalForWindow();
    // Closing comes after the run has ended, so the response is saved first and returned
    // afterwards.
    close();
    return response;
}

void QLWhatsNewWindowController::continueAction(QObject*)
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}
