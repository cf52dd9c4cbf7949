#include "ui/dialogs/QLPAboutWindowController.h"

#include "platform/foundation/Bundle.h"
#include "ui/controls/QLConstants.h"
#include "ui/controls/QLPAdjustableHyperlinkTextField.h"
#include "ui/controls/QLURLStringConstants.h"

#include "ui/controls/UrlOpener.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

// A credit line: the bold header, then the label's own text.
void SetCredit(QLabel* label, const QString& header, const QFont& headerFont)
{
    const QString text = label->text();
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<span style=\"font-weight:%1; font-size:%2pt\">%3</span> %4")
                       .arg(headerFont.bold() ? 700 : 400)
                       .arg(headerFont.pointSizeF())
                       .arg(header.toHtmlEscaped(), text.toHtmlEscaped()));
}

} // namespace

QString QLPAboutWindowController::descriptionText()
{
    return QStringLiteral("Quillon is a program for two-dimensional technical drawing: scaled "
                          "plans, layouts and diagrams. Its use is governed by the Software "
                          "License Agreement.");
}

void QLPAboutWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("About Quillon"));
    setMovableByWindowBackground();
    w->installEventFilter(this);
    auto* column = new QVBoxLayout(w);
    auto label = [w, column](const char* outlet, const QString& text) {
        auto* made = new QLabel(text, w);
        made->setObjectName(QString::fromLatin1(outlet));
        column->addWidget(made);
        return made;
    };
    m_productNameLabel = label("productNameLabel", QString());
    QFont big = m_productNameLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_productNameLabel->setFont(big);
    m_versionLabel = label("versionLabel", QString());
    m_descriptionTextField = new QLPAdjustableHyperlinkTextField(w);
    m_descriptionTextField->setObjectName(QStringLiteral("descriptionTextField"));
    m_descriptionTextField->setMinimumSize(360, 60);
    m_descriptionTextField->resize(360, 60);
    m_descriptionTextField->setStringValue(descriptionText());
    column->addWidget(m_descriptionTextField);
    m_developmentLabel = label("developmentLabel", QStringLiteral("The Quillon team"));
    m_projectManagementLabel = label("projectManagementLabel", QStringLiteral("The Quillon team"));
    m_qualityAssuranceLabel = label("qualityAssuranceLabel", QStringLiteral("The Quillon team"));
    m_designLabel = label("designLabel", QStringLiteral("The Quillon team"));

    m_productNameLabel->setText(QLConstants::productName());
    const QString version
        = Bundle::mainBundle()
              .objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"))
              .toString();
    m_versionLabel->setText(QStringLiteral("%1 %2").arg(Localized("Version"), version));

    m_descriptionTextField->setText(m_descriptionTextField->stringValue(),
        QUrl(QLURLStringConstants::harbrookLicenseAgreementURLString()),
        Localized("Software License Agreement"), [](const QUrl& url) { UrlOpener::open(url); });

    QFont bold = m_developmentLabel->font();
    bold.setBold(true);
    SetCredit(m_developmentLabel, Localized("Development:"), bold);
    SetCredit(m_projectManagementLabel, Localized("Project Management:"), bold);
    SetCredit(m_qualityAssuranceLabel, Localized("Quality Assurance:"), bold);
    SetCredit(m_designLabel, Localized("Design:"), bold);
    w->adjustSize();
}

void QLPAboutWindowController::windowDidResignKey()
{
    close();
}

void QLPAboutWindowController::cancelOperation()
{
    close();
}

bool QLPAboutWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window()) {
        if (event->type() == QEvent::WindowDeactivate)
            windowDidResignKey();
        else if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelOperation();
            return true;
        }
    }
    return QLPShellWindowController::eventFilter(watched, event);
}
