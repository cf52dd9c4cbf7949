/*
 * Edits one dimension standard in a modal window and keeps three records: the standard itself, the
 * current values and the set that the revert button can bring back. setupStandard fills the
 * records, startModal shows the window, and each finished edit limits the fields and rebuilds the
 * current record from them. The revert button alternates between the current and the standard
 * values. Fields are addressed by numbers 1 to 10: 6 and 7 are whole percentages, the others are
 * lengths in the unit of the standard.
 */
#include "ui/dialogs/QLDimensionStandardWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QDialog>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The order is that of the field numbers: window() takes title i for field i + 1, and
// fillDimStdValues and recordFromFields rely on the same numbering.
const char* const kFieldTitles[]
    = {"Witness line extension:", "Witness line gap:", "Dimension to text gap:", "Leader length:",
        "Outside line length:", "Tolerance text scale (%):", "Tolerance space scale (%):",
        "Center mark length:", "Center mark gap:", "Center mark extension:"};

bool IsScaleField(int number)
{
    return number == 6 || number == 7;
}

double ReadNumber(const QLineEdit* field)
{
    bool ok = false;
    const double value = field ? field->text().trimmed().toDouble(&ok) : 0;
    // A missing field and empty, unreadable or non-finite text all read as 0, so callers cannot
    // tell these from a typed 0.
    return ok && std::isfinite(value) ? value : 0;
}

int32_t ReadWhole(const QLineEdit* field)
{
    const double value = ReadNumber(field);
    // Converting a double that int32_t cannot hold is undefined, so large values stop at the ends
    // first. The conversion itself cuts toward zero: 24.9 becomes 24.
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483647.0)
        return -2147483647;
    return int32_t(value);
}

QString ShowNumber(double value)
{
    // Twelve significant digits hide binary rounding noise, and trailing zeros are dropped: 0.1
    // shows as 0.1 and 4.0 as 4.
    return QString::number(value, 'g', 12);
}

} // namespace

std::unique_ptr<QLDimensionStandardWindowController>
QLDimensionStandardWindowController::createDimStandardWindowController()
{
    return std::make_unique<QLDimensionStandardWindowController>();
}

double QLDimensionStandardWindowController::lengthLimit(const DimStd& standard)
{
    static const double kLimits[2] = {100, 4};
    // Type 0 picks the second entry, 4; every other type picks 100.
    return kLimits[standard.dsType == 0 ? 1 : 0];
}

void QLDimensionStandardWindowController::setupStandard(
    const DimStd& current, const DimStd& standard)
{
    m_currentDimStd = current;
    m_defaultDimStd = standard;
    // With the stored set equal to the standard there is nothing customized to go back to yet, so
    // the revert button starts disabled if the current values are the standard ones.
    m_storeDimStd = standard;
    // Before the window exists the records are enough, since window() fills the fields itself.
    if (m_window)
        initializeContent();
}

QWidget* QLDimensionStandardWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLDimensionStandardWindowController"));
    dialog->setWindowTitle(QStringLiteral("Dimension Standard"));
    // The controller owns the dialog and the dialog owns its controls, which is why those are held
    // as QPointer.
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* header = new QHBoxLayout;
    m_fCurStandardLabel = new QLabel(dialog);
    m_fCurStandardLabel->setObjectName(QStringLiteral("fCurStandardLabel"));
    m_fUnitsLabel = new QLabel(dialog);
    m_fUnitsLabel->setObjectName(QStringLiteral("fUnitsLabel"));
    header->addWidget(m_fCurStandardLabel);
    header->addStretch(1);
    header->addWidget(m_fUnitsLabel);
    layout->addLayout(header);
    auto* form = new QFormLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* field = new QLineEdit(dialog);
        field->setObjectName(QStringLiteral("fEditField%1").arg(i + 1));
        m_fields[size_t(i)] = field;
        form->addRow(QString::fromLatin1(kFieldTitles[i]), field);
        // Every field reports to the same handler, which uses the pointer to tell the scale fields
        // from the lengths.
        QObject::connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_fRevertButton = new QPushButton(dialog);
    m_fRevertButton->setObjectName(QStringLiteral("fRevertButton"));
    buttons->addWidget(m_fRevertButton);
    buttons->addStretch(1);
    const auto [cancel, ok]
        = AddCancelAndOk(buttons, dialog, QStringLiteral("Cancel"), QStringLiteral("OK"));
    layout->addLayout(buttons);
    QObject::connect(m_fRevertButton, &QPushButton::clicked, this, [this] { actionRevert(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { actionCancel(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { actionOK(); });
    // Comes last because it fills the fields and sets the revert button, which must exist by then.
    initializeContent();
    return dialog;
}

void QLDimensionStandardWindowController::initializeContent()
{
    // The unit system comes from the standard record, not from the current one; recordFromFields
    // copies the same dsType.
    const bool metric = m_defaultDimStd.dsType != 0;
    if (m_fCurStandardLabel)
        m_fCurStandardLabel->setText(metric ? QStringLiteral("Metric") : QStringLiteral("ANSI"));
    if (m_fUnitsLabel)
        m_fUnitsLabel->setText(metric ? QStringLiteral("Millimeters") : QStringLiteral("Inches"));
    fillDimStdValues(m_currentDimStd);
    updateRevertButton();
    for (int n = 1; n <= kFieldCount; ++n) {
        QLineEdit* field = editField(n);
        if (!field)
            continue;
        if (IsScaleField(n)) {
            // The scale fields take free text; applyScaleLimit and actionOK bring their values
            // into range.
            field->setValidator(nullptr);
            continue;
        }
        auto* validator = new QDoubleValidator(field);
        // Lengths take two decimals in millimeters and four in inches, enough for 0.0625, a
        // sixteenth.
        validator->setDecimals(metric ? 2 : 4);
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
    }
}

void QLDimensionStandardWindowController::fillDimStdValues(const DimStd& v)
{
    // Entry n - 1 belongs to field n. The two zeros only hold the places of the scale fields 6 and
    // 7, which the loop fills from their own members.
    const double lengths[] = {v.dsWitnessExt, v.dsWitnessLineGap, v.dsDimDimTextGap, v.dsLeaderLen,
        v.dsOutsideLineLen, 0, 0, v.dsCircleCenterLen, v.dsCircleCenterGap, v.dsCenterExt};
    for (int n = 1; n <= kFieldCount; ++n) {
        QLineEdit* field = editField(n);
        if (!field)
            continue;
        if (n == 6)
            field->setText(QString::number(v.dsToleranceTextScale));
        else if (n == 7)
            field->setText(QString::number(v.dsToleranceSpaceScale));
        else
            field->setText(ShowNumber(lengths[n - 1]));
    }
}

void QLDimensionStandardWindowController::updateRevertButton()
{
    if (!m_fRevertButton)
        return;
    // Away from the standard, the button leads to it. At the standard, it leads back to the stored
    // set and is enabled only if that set differs.
    if (m_currentDimStd != m_defaultDimStd) {
        m_fRevertButton->setText(QStringLiteral("Revert To Standard"));
        m_fRevertButton->setEnabled(true);
    } else {
        m_fRevertButton->setText(QStringLiteral("Revert To Customized"));
        m_fRevertButton->setEnabled(m_storeDimStd != m_defaultDimStd);
    }
}

void QLDimensionStandardWindowController::applyLengthLimits(int first, int last)
{
    const double limit = lengthLimit(m_defaultDimStd);
    // Both ends are included. Only an upper limit is applied: in inches 5.5 becomes 4, and an
    // empty field becomes 0.
    for (int n = first; n <= last; ++n) {
        QLineEdit* field = editField(n);
        if (!field)
            continue;
        if (field->text().trimmed().isEmpty())
            field->setText(QStringLiteral("0"));
        else if (ReadNumber(field) > limit)
            field->setText(ShowNumber(limit));
    }
}

void QLDimensionStandardWindowController::applyScaleLimit(QLineEdit* field)
{
    if (!field)
        return;
    // An empty field reads as 0 and so becomes 25; 250 becomes 200.
    const int32_t value = ReadWhole(field);
    // Negative values count as very large.
    if (value < 0 || value > 200)
        field->setText(QStringLiteral("200"));
    else if (value < 25)
        field->setText(QStringLiteral("25"));
}

DimStd QLDimensionStandardWindowController::recordFromFields() const
{
    DimStd r;
    // Type and first reserved value have no field, so they are taken from the standard.
    r.dsType = m_defaultDimStd.dsType;
    r.dsReserved1 = m_defaultDimStd.dsReserved1;
    r.dsReserved2 = 0;
    r.dsWitnessExt = ReadNumber(editField(1));
    r.dsWitnessLineGap = ReadNumber(editField(2));
    r.dsDimDimTextGap = ReadNumber(editField(3));
    r.dsLeaderLen = ReadNumber(editField(4));
    r.dsOutsideLineLen = ReadNumber(editField(5));
    r.dsToleranceTextScale = ReadWhole(editField(6));
    r.dsToleranceSpaceScale = ReadWhole(editField(7));
    r.dsCircleCenterLen = ReadNumber(editField(8));
    r.dsCircleCenterGap = ReadNumber(editField(9));
    r.dsCenterExt = ReadNumber(editField(10));
    return r;
}

void QLDimensionStandardWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!m_window)
        return;
    // All lengths are checked after any edit, but a scale only when its own field was the one
    // edited.
    applyLengthLimits(1, 5);
    if (field == editField(6) || field == editField(7))
        applyScaleLimit(field);
    applyLengthLimits(8, 10);
    // The record is read after the limits have rewritten the texts, so it holds the limited
    // values.
    m_currentDimStd = recordFromFields();
    if (m_fRevertButton) {
        const bool differs = m_currentDimStd != m_defaultDimStd;
        m_fRevertButton->setText(differs ? QStringLiteral("Revert To Standard")
                                         : QStringLiteral("Revert To Customized"));
        m_fRevertButton->setEnabled(differs);
    }
}

void QLDimensionStandardWindowController::actionRevert()
{
    // The first press stores the custom values and shows the standard; the next brings them back.
    // The stored set is kept on the way back, so presses can go on alternating.
    if (m_currentDimStd != m_defaultDimStd) {
        m_storeDimStd = m_currentDimStd;
        m_currentDimStd = m_defaultDimStd;
    } else {
        m_currentDimStd = m_storeDimStd;
    }
    fillDimStdValues(m_currentDimStd);
    updateRevertButton();
}

void QLDimensionStandardWindowController::actionOK()
{
    if (m_window) {
        // The limits run again because a text may arrive here without an editingFinished signal,
        // for instance when it was set by code.
        applyLengthLimits(1, 5);
        applyLengthLimits(8, 10);
        for (int n : {6, 7}) {
            QLineEdit* field = editField(n);
            const int32_t value = ReadWhole(field);
            if (field && (value < 0 || value > 200))
                field->setText(QStringLiteral("200"));
        }
        // recordFromFields sets dsReserved2 to 0, so the value held just before is put back
        // afterwards.
        const int32_t reserved2 = m_currentDimStd.dsReserved2;
        m_currentDimStd = recordFromFields();
        m_currentDimStd.dsReserved2 = reserved2;
        for (int32_t* scale :
            {&m_currentDimStd.dsToleranceTextScale, &m_currentDimStd.dsToleranceSpaceScale})
            if (*scale <= 24)
                *scale = 25;
    }
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLDimensionStandardWindowController::actionCancel()
{
    // Finished edits are already in m_currentDimStd and stay there, so a caller must look at the
    // result of startModal before using dimensionStandard().
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
}

int QLDimensionStandardWindowController::startModal()
{
    QWidget* w = window();
    const int result = AppKitServices::modalRunner().runModal(w);
    // The window is hidden, not destroyed, so the same controller can be run again with its fields
    // as they were.
    w->hide();
    return result == ModalResponse::OK ? 1 : 0;
}

void RegisterDimensionStandardDialog()
{
    ControllerRegistry::shared().registerFactory(QLDimensionStandardWindowController::kIdentifier,
        [] { return new QLDimensionStandardWindowController(); });
}
