#include "platform/appkit/QtAlertPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const kButtonIndex = "quillonAlertButton";

// A critical alert that reports a failure carries the error icon; one that asks before
// something is lost (Replace, Discard) carries the caution icon, as a question is no error.
QMessageBox::Icon iconFor(const Alert& alert)
{
    switch (alert.style) {
    case AlertStyle::Informational:
        return QMessageBox::Information;
    case AlertStyle::Critical:
        return alert.buttonTitles().size() > 1 ? QMessageBox::Warning : QMessageBox::Critical;
    case AlertStyle::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// The text with a break opportunity (a zero-width space) inside every run of more than 40
// characters without a space, so that a long file name wraps instead of widening the alert.
// A break never goes between the two halves of a surrogate pair (an emoji in a name): it
// waits for the next character.
QString Wrappable(const QString& text)
{
    constexpr int kLongestRun = 40;
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

QMessageBox* QtAlertPresenter::makeBox(const Alert& alert, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(iconFor(alert));
    box->setTextFormat(Qt::PlainText);
    box->setText(Wrappable(alert.messageText));
    box->setInformativeText(Wrappable(alert.informativeText));
    box->setWindowTitle(QString());
    const QStringList titles = alert.buttonTitles();
    const QString cancel = QCoreApplication::translate("Alert", "Cancel");
    QPushButton* escape = nullptr;
    // Added last to first, so that the default (first) button ends up at the trailing edge.
    for (int i = int(titles.size()) - 1; i >= 0; --i) {
        const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
            : titles[i] == cancel                   ? QMessageBox::RejectRole
                                                    : QMessageBox::ActionRole;
        QPushButton* button = box->addButton(titles[i], role);
        button->setProperty(kButtonIndex, i);
        if (i == 0)
            box->setDefaultButton(button);
        if (titles[i] == cancel || titles.size() == 1)
            escape = button;
    }
    if (escape)
        box->setEscapeButton(escape);
    if (alert.showsSuppressionButton)
        box->setCheckBox(new QCheckBox(alert.suppressionTitle(), box));
    return box;
}

AlertResult QtAlertPresenter::resultOf(QMessageBox& box, const Alert& alert)
{
    AlertResult result;
    QAbstractButton* clicked = box.clickedButton();
    int index = 0;
    if (clicked && clicked->property(kButtonIndex).isValid()) {
        index = clicked->property(kButtonIndex).toInt();
    } else if (QAbstractButton* escape = box.escapeButton()) {
        // Closed without a button: the way Escape would have answered.
        index = escape->property(kButtonIndex).toInt();
    } else {
        index = int(alert.buttonTitles().size()) - 1;
    }
    result.response = AlertResponse::FirstButton + index;
    result.suppressed = box.checkBox() && box.checkBox()->isChecked();
    return result;
}

AlertResult QtAlertPresenter::runModal(const Alert& alert)
{
    QMessageBox* box = makeBox(alert, QApplication::activeWindow());
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    const AlertResult result = resultOf(*box, alert);
    delete box;
    return result;
}

void QtAlertPresenter::beginSheet(const Alert& alert, QWidget* window, Completion completion)
{
    if (!window) {
        const AlertResult result = runModal(alert);
        if (completion)
            completion(result);
        return;
    }
    QMessageBox* box = makeBox(alert, window);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QDialog::finished, box, [box, alert, completion] {
        const AlertResult result = resultOf(*box, alert);
        box->deleteLater();
        if (completion)
            completion(result);
    });
    box->open();
}
