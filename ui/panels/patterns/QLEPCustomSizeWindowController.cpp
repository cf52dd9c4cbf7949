/*
 * Runs a modal dialog with a width and a height field that can be linked. The caller sets the
 * starting size, calls startModal() and, after a result of 1, reads getNewSize(). The window is
 * built on first use and then kept, so the fields can still be read once it has closed. While the
 * user types, applyRule() corrects the edited field and copies it to the other one if they are
 * linked.
 */
#include "ui/panels/patterns/QLEPCustomSizeWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int kLargest = 512;

} // namespace

QLEPCustomSizeWindowController::QLEPCustomSizeWindowController() = default;

QLEPCustomSizeWindowController::~QLEPCustomSizeWindowController() = default;

int QLEPCustomSizeWindowController::intValue(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    long long value = 0;
    // Capping at each digit keeps the sum from overflowing, however long the text is. "12px" gives
    // 12, "abc" gives 0 and "99999999999" gives 2147483647.
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (t[i].unicode() - u'0'), INT_MAX);
    return int(negative ? -value : value);
}

QWidget* QLEPCustomSizeWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLEPCustomSizeWindowController"));
    dialog->setWindowTitle(QStringLiteral("Custom Pattern Size"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    auto* x = new QLineEdit(dialog);
    x->setObjectName(QStringLiteral("xSize"));
    auto* y = new QLineEdit(dialog);
    y->setObjectName(QStringLiteral("ySize"));
    grid->addWidget(new QLabel(QStringLiteral("Width:"), dialog), 0, 0);
    grid->addWidget(x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("pixels"), dialog), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Height:"), dialog), 1, 0);
    grid->addWidget(y, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("pixels"), dialog), 1, 2);
    layout->addLayout(grid);
    auto* link = new QCheckBox(QStringLiteral("Keep width and height equal"), dialog);
    link->setObjectName(QStringLiteral("linkSizeCheckBox"));
    layout->addWidget(link);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok]
        = AddCancelAndOk(buttons, dialog, QStringLiteral("Cancel"), QStringLiteral("OK"));
    layout->addLayout(buttons);
    m_xSize = x;
    m_ySize = y;
    m_linkSizeCheckBox = link;
    // textEdited fires for the user's typing but not for setText(), so the corrections made in
    // applyRule() do not call back into it.
    QObject::connect(x, &QLineEdit::textEdited, this, [this, x] { controlTextDidChange(x); });
    QObject::connect(y, &QLineEdit::textEdited, this, [this, y] { controlTextDidChange(y); });
    QObject::connect(
        x, &QLineEdit::editingFinished, this, [this, x] { controlTextDidEndEditing(x); });
    QObject::connect(
        y, &QLineEdit::editingFinished, this, [this, y] { controlTextDidEndEditing(y); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { actionOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { actionCancel(); });
    // Comes last because it uses the window, the fields and the checkbox stored above.
    windowDidLoad();
    return dialog;
}

void QLEPCustomSizeWindowController::windowDidLoad()
{
    // The size has to be settled before centring, which uses the window's rectangle.
    m_window->adjustSize();
    if (QScreen* screen = m_window->screen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    // A square starting size turns the link on: 8 by 8 ticks the box, 8 by 16 does not.
    m_linkSizeCheckBox->setChecked(fCurSize.x() == fCurSize.y());
    m_xSize->setText(QString::number(int(fCurSize.x())));
    m_ySize->setText(QString::number(int(fCurSize.y())));
}

void QLEPCustomSizeWindowController::applyRule(QLineEdit* field, QLineEdit* other)
{
    if (!field || !other)
        return;
    const int value = intValue(field->text());
    // 600 is replaced by 512, as is a number below 0. An empty field or 0 is left alone, so the
    // user can clear the field and go on typing; getNewSize() later turns it into 1.
    if (value > kLargest || value < 0)
        field->setText(QString::number(kLargest));
    // Reads the field again, since the text may just have been corrected: typing 600 while linked
    // leaves 512 in both.
    if (m_linkSizeCheckBox && m_linkSizeCheckBox->isChecked())
        other->setText(QString::number(intValue(field->text())));
}

void QLEPCustomSizeWindowController::controlTextDidChange(QLineEdit* field)
{
    if (field == m_xSize)
        applyRule(m_xSize, m_ySize);
    else if (field == m_ySize)
        applyRule(m_ySize, m_xSize);
}

void QLEPCustomSizeWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    controlTextDidChange(field);
}

QPointF QLEPCustomSizeWindowController::getNewSize() const
{
    // Applies the limits again, as a field may still hold 0 or nothing. Values below 2 and a
    // missing field give 1.
    const auto kept = [](const QLineEdit* field) {
        const int value = field ? intValue(field->text()) : 1;
        return value < 2 ? 1 : std::min(value, kLargest);
    };
    return QPointF(kept(m_xSize), kept(m_ySize));
}

int QLEPCustomSizeWindowController::startModal()
{
    QWidget* w = window();
    const int result = AppKitServices::modalRunner().runModal(w);
    // Closing only hides the dialog; m_window still owns it and its fields.
    w->close();
    return result == ModalResponse::OK ? 1 : 0;
}

void QLEPCustomSizeWindowController::actionOK()
{
    // Ends the runModal() call in startModal(), which compares the response with OK.
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLEPCustomSizeWindowController::actionCancel()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
}
