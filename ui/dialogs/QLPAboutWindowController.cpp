/*
 * Fills the about window with its texts and closes it again. windowDidLoad first makes the labels
 * with plain text, then puts in the product name, the version and the licence link, and last
 * restyles the credits from the text their labels already hold. The event filter it installs on
 * the window leads to the two ways of closing handled here: loss of activation and Escape.
 */
#include "ui/dialogs/QLPAboutWindowController.h"

#include "platform/foundation/Bundle.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "ui/controls/QLConstants.h"
#include "ui/controls/QLExtensions.h"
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

// A credit line: the label's own text, which begins with its header, the header in its font.
void SetCredit(QLabel* label, const QString& header, const Font& headerFont)
{
    // The header carries a font and the rest does not, so the text falls into runs: "Development:"
    // first, then " The Quillon team".
    const AttributedString styled
        = attributedStringFromString(label->text(), header, headerFont, std::nullopt);
    QString html;
    for (const AttributedString::Run& run : styled.Runs({0, styled.Length()})) {
        // Escaped because the result is shown as rich text, where a < or & in a translation would
        // be read as markup.
        const QString piece
            = styled.String().mid(run.range.location, run.range.length).toHtmlEscaped();
        // A run without a font keeps the label's own, so it needs no span.
        if (!run.attributes.font) {
            html += piece;
            continue;
        }
        const Font& f = *run.attributes.font;
        // The piece is filled in last, so a %1 inside it is not taken for a placeholder. A bold
        // 13-point run gives font-weight:700 and font-size:13pt.
        html += QStringLiteral("<span style=\"font-weight:%1; font-size:%2pt\">%3</span>")
                    .arg(f.IsBold() ? 700 : 400)
                    .arg(f.PointSize())
                    .arg(piece);
    }
    // With the format fixed, the label does not have to guess whether the string is markup. From
    // here on text() returns the HTML, so a label can go through this function only once.
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

} // namespace

// The closing words are the same as the key windowDidLoad uses for the linked phrase, so a change
// to one needs a change to the other.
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
    // Routes the window's deactivation and key events to eventFilter, which closes the window.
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
    // Scales the label's default size instead of setting a fixed one, so 12 points become 18.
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
    // The header is localised just as in the SetCredit calls below, so the label text begins with
    // the very string they pass.
    const auto credit = [](const char* header) {
        return Localized(header) + QStringLiteral(" The Quillon team");
    };
    m_developmentLabel = label("developmentLabel", credit("Development:"));
    m_projectManagementLabel = label("projectManagementLabel", credit("Project Management:"));
    m_qualityAssuranceLabel = label("qualityAssuranceLabel", credit("Quality Assurance:"));
    m_designLabel = label("designLabel", credit("Design:"));

    m_productNameLabel->setText(QLConstants::productName());
    const QString version
        = Bundle::mainBundle()
              .objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"))
              .toString();
    // Both values go in through one arg call, so a percent sign in either is not taken for a
    // placeholder.
    m_versionLabel->setText(QStringLiteral("%1 %2").arg(Localized("Version"), version));

    // The licence is a link only where the program was packaged with its address: a link
    // that goes nowhere is not offered.
    const QString licence = QLURLStringConstants::harbrookLicenseAgreementURLString();
    // The text is read back and set again with the address, the phrase to link and the action for
    // a click. Without an address the plain text set above stays.
    if (!licence.isEmpty())
        m_descriptionTextField->setText(m_descriptionTextField->stringValue(), QUrl(licence),
            Localized("Software License Agreement"), [](const QUrl& url) { UrlOpener::open(url); });

    // One credit label supplies the size for all four, which are made alike, so the bold headers
    // match the text after them.
    const Font bold
        = Font::SystemFont(m_developmentLabel->font().pointSizeF()).WithTraits(Font::kBold);
    SetCredit(m_developmentLabel, Localized("Development:"), bold);
    SetCredit(m_projectManagementLabel, Localized("Project Management:"), bold);
    SetCredit(m_qualityAssuranceLabel, Localized("Quality Assurance:"), bold);
    SetCredit(m_designLabel, Localized("Design:"), bold);
    // Comes last because the final texts and bold headers decide how much room the window needs.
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

// Deactivation closes the window but still goes on to the base class, while Escape is consumed
// here. Events of other objects are passed on untouched.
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
