/*
 * Runs a small sheet in which a snap is typed as an angle or stepped through, with m_angleSnap,
 * the number of steps in a full turn, as its one result. Typing goes through controlTextDidChange
 * and stepping through stepAction; both work out a new count and then bring the other controls
 * into line with it. Typing an angle that no whole number of steps gives turns OK off. initWith
 * may run before or after window() has built the controls.
 */
#include "ui/dialogs/QLCustomAngleSnapController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLCustomAngleSnapController", text);
}

} // namespace

QLCustomAngleSnapController::QLCustomAngleSnapController()
{
    // Set here as well as in initWith, so that a window built without initWith formats its angles
    // the same way.
    m_formatter.setNormalize(false);
}

QLCustomAngleSnapController::~QLCustomAngleSnapController() = default;

void QLCustomAngleSnapController::initWith(
    int16_t angleSnap, int16_t angleUnit, int16_t anglePlaces)
{
    // A snap of 0 or less falls back to a positive angle unit, and failing that to 8 steps, which
    // is 45 degrees.
    m_angleSnap = angleSnap > 0 ? angleSnap : angleUnit > 0 ? angleUnit : int16_t(8);
    m_formatter.setNormalize(false);
    m_formatter.setAngleUnit(angleUnit);
    m_formatter.setAnglePlaces(anglePlaces);
    if (m_window) {
        setStepper(m_angleSnap);
        m_field->setText(angleText(m_angleSnap));
    }
}

QString QLCustomAngleSnapController::angleText(int n) const
{
    // A count of 0 or less is treated as 1, a full turn, which avoids a division by zero.
    return m_formatter.stringForObjectValue(float(360.0 / std::max(n, 1)));
}

void QLCustomAngleSnapController::setStepper(int n)
{
    if (!m_stepper)
        return;
    // setValue emits valueChanged at once; the flag keeps stepAction from taking a value set by
    // code for a user's step.
    m_settingStepper = true;
    m_stepper->setValue(n);
    m_settingStepper = false;
}

QWidget* QLCustomAngleSnapController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(windowNibName());
    dialog->setWindowTitle(Tr("Custom Angle Snap"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(Tr("Angle snap:"), dialog);
    label->setObjectName(QStringLiteral("angleSnapLabel"));
    row->addWidget(label);
    m_field = new QLineEdit(dialog);
    m_field->setObjectName(QStringLiteral("angleSnapField"));
    // The label names the field, for the keyboard (Alt and its letter) and for readers.
    label->setBuddy(m_field);
    m_field->setAccessibleName(Tr("Angle snap"));
    row->addWidget(m_field);
    m_stepper = new QSpinBox(dialog);
    m_stepper->setObjectName(QStringLiteral("angleSnapStepper"));
    // The range must be set before setStepper runs, because QSpinBox forces values into its range,
    // 0 to 99 by default.
    m_stepper->setRange(kStepperMinimum, kStepperMaximum);
    m_stepper->setSingleStep(1);
    row->addWidget(m_stepper);
    layout->addLayout(row);
    m_description = new QLabel(dialog);
    m_description->setObjectName(QStringLiteral("angleSnapDescriptionField"));
    m_description->hide();
    layout->addWidget(m_description);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok] = AddCancelAndOk(buttons, dialog, Tr("Cancel"), Tr("OK"));
    m_ok = ok;
    layout->addLayout(buttons);
    // textEdited fires only for the user's edits, so setText in stepAction does not lead back into
    // controlTextDidChange.
    QObject::connect(m_field, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    QObject::connect(m_stepper, &QSpinBox::valueChanged, this, [this] {
        if (!m_settingStepper)
            stepAction();
    });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    QObject::connect(m_ok, &QPushButton::clicked, this, [this] { okAction(); });

    m_angleSnap = int16_t(std::clamp<int>(m_angleSnap, kStepperMinimum, kStepperMaximum));
    setStepper(m_angleSnap);
    m_field->setText(angleText(m_angleSnap));
    return dialog;
}

void QLCustomAngleSnapController::controlTextDidChange()
{
    if (!m_window)
        return;
    float a = 0;
    // Unreadable, zero or infinite input turns OK off and leaves m_angleSnap at its last value.
    if (!m_formatter.getObjectValue(&a, m_field->text()) || a == 0 || !std::isfinite(a)) {
        m_description->show();
        m_ok->setEnabled(false);
        return;
    }
    // Typing 50 gives 7.2, so 7 steps; 1000 gives 0.36, rounds to 0 and is raised to 1 below. The
    // cap keeps tiny angles within int16_t.
    const double n = std::round(std::min(360.0 / std::fabs(double(a)), 32767.0));
    m_angleSnap = int16_t(std::clamp<double>(n, m_stepper->minimum(), m_stepper->maximum()));
    setStepper(m_angleSnap);
    m_description->setText(
        Tr("The closest possible snap value is %1.").arg(angleText(m_angleSnap)));
    // Compares the texts, not the numbers, so 51.43 matches 360 / 7 when two places are shown.
    const bool usable = angleText(m_angleSnap) == m_formatter.stringForObjectValue(a);
    m_description->setVisible(!usable);
    m_ok->setEnabled(usable);
}

void QLCustomAngleSnapController::stepAction()
{
    if (!m_window)
        return;
    const int m = m_stepper->value();
    if (m == m_angleSnap)
        return;
    const int step = std::max(1, m_stepper->singleStep());
    const int direction = m > m_angleSnap ? step : -step;
    const QString shown = angleText(m_angleSnap);
    int f = m;
    // Skips counts whose angle looks the same as before. With whole degrees shown, a step up from
    // 100 (3.6, shown as 4) passes 101 and 102 and stops at 103 (3.495, shown as 3). At an end of
    // the range it stops on the last count.
    while (angleText(f) == shown) {
        const int next = f + direction;
        if (next < m_stepper->minimum() || next > m_stepper->maximum())
            break;
        f = next;
    }
    m_angleSnap = int16_t(std::clamp(f, m_stepper->minimum(), m_stepper->maximum()));
    setStepper(m_angleSnap);
    m_description->hide();
    m_ok->setEnabled(true);
    m_field->setText(angleText(m_angleSnap));
}

void QLCustomAngleSnapController::okAction()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}

void QLCustomAngleSnapController::cancelAction()
{
    // Nothing is restored: m_angleSnap keeps what was typed or stepped, so the response decides
    // whether it counts.
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

void RegisterCustomAngleSnapDialog()
{
    ControllerRegistry::shared().registerFactory(QLCustomAngleSnapDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLCustomAngleSnapController()); });
}
