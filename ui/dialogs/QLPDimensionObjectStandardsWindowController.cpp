#include "ui/dialogs/QLPDimensionObjectStandardsWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLPDimensionObjectStandardsWindowController", text);
}

struct FieldInfo {
    const char* name;
    const char* title;
    QString DimensionStandardParams::*text;
    bool scale;
};

const FieldInfo kFields[] = {
    {"witnessExtension", "Witness line extension:", &DimensionStandardParams::witnessExtensionStr,
        false},
    {"witnessLineGap", "Witness line gap:", &DimensionStandardParams::witnessLineGapStr, false},
    {"dimensionTextGap", "Dimension to text gap:", &DimensionStandardParams::dimensionTextGapStr,
        false},
    {"leaderLength", "Leader length:", &DimensionStandardParams::leaderLengthStr, false},
    {"outsideLineLength", "Outside line length:", &DimensionStandardParams::outsideLineLengthStr,
        false},
    {"toleranceTextScale",
        "Tolerance text scale (%):", &DimensionStandardParams::toleranceTextScaleStr, true},
    {"toleranceSpaceScale",
        "Tolerance space scale (%):", &DimensionStandardParams::toleranceSpaceScaleStr, true},
    {"circleCenterLength", "Center mark length:", &DimensionStandardParams::circleCenterLengthStr,
        false},
    {"circleCenterGap", "Center mark gap:", &DimensionStandardParams::circleCenterGapStr, false},
    {"circleCenterExtension",
        "Center mark extension:", &DimensionStandardParams::circleCenterExtensionStr, false},
};
static_assert(int(std::size(kFields)) == QLPDimensionObjectStandardsWindowController::kFieldCount);

// Text that is not a number reads as 0.
double ReadNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

QLPDimensionObjectStandardsWindowController::QLPDimensionObjectStandardsWindowController()
    = default;

QLPDimensionObjectStandardsWindowController::~QLPDimensionObjectStandardsWindowController()
    = default;

QWidget* QLPDimensionObjectStandardsWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(kIdentifier);
    dialog->setWindowTitle(Tr("Dimension Standards"));
    m_window.reset(dialog);
    auto* column = new QVBoxLayout(dialog);
    auto* header = new QHBoxLayout;
    m_currentStandard = new QLabel(dialog);
    m_currentStandard->setObjectName(QStringLiteral("currentStandard"));
    m_inches = new QLabel(dialog);
    m_inches->setObjectName(QStringLiteral("inches"));
    header->addWidget(m_currentStandard);
    header->addStretch(1);
    header->addWidget(m_inches);
    column->addLayout(header);
    auto* form = new QFormLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* edit = new QLineEdit(dialog);
        edit->setObjectName(QString::fromLatin1(kFields[i].name));
        m_fields[size_t(i)] = edit;
        form->addRow(Tr(kFields[i].title), edit);
        QObject::connect(edit, &QLineEdit::editingFinished, this,
            [this, edit] { controlTextDidEndEditing(edit); });
    }
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok] = AddCancelAndOk(buttons, dialog, Tr("Cancel"), Tr("OK"));
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OKAction(); });
    windowDidLoad();
    return dialog;
}

void QLPDimensionObjectStandardsWindowController::windowDidLoad()
{
    m_currentStandard->setText(m_currentParams.currentStandardTitle);
    m_inches->setText(m_currentParams.inchesTitle);
    for (int i = 0; i < kFieldCount; ++i)
        m_fields[size_t(i)]->setText(m_currentParams.*kFields[i].text);
}

QLineEdit* QLPDimensionObjectStandardsWindowController::fieldNamed(const QString& objectName) const
{
    for (const QPointer<QLineEdit>& f : m_fields)
        if (f && f->objectName() == objectName)
            return f;
    return nullptr;
}

void QLPDimensionObjectStandardsWindowController::controlTextDidEndEditing(QLineEdit* edit)
{
    int index = -1;
    for (int i = 0; i < kFieldCount; ++i)
        if (edit && m_fields[size_t(i)] == edit)
            index = i;
    if (index < 0)
        return;
    const QString standard = m_currentStandard ? m_currentStandard->text() : QString();
    const bool metric = standard == QLatin1String("Metric") || standard == Tr("Metric");
    const double limit = metric ? 100 : 4;
    const double value = ReadNumber(edit->text());
    QString stored = edit->text();
    if (kFields[index].scale) {
        // The whole number counts; there is no lower limit.
        if (std::trunc(value) > 200)
            stored = QStringLiteral("200");
    } else if (value > limit) {
        stored = QString::number(limit, 'f', 1);
    }
    m_currentParams.*kFields[index].text = stored;
    edit->setText(stored);
}

void QLPDimensionObjectStandardsWindowController::OKAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLPDimensionObjectStandardsWindowController::cancelAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
}

int QLPDimensionObjectStandardsWindowController::runModal()
{
    QWidget* w = window();
    const int result = AppKitServices::modalRunner().runModal(w);
    w->hide();
    return result == ModalResponse::OK ? 1 : 0;
}

void RegisterDimensionObjectStandardsDialog()
{
    ControllerRegistry::shared().registerFactory(
        QLPDimensionObjectStandardsWindowController::kIdentifier,
        [] { return new QLPDimensionObjectStandardsWindowController(); });
}
