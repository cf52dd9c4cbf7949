#include "ui/dialogs/QLPDimensionFormatWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"
#include "ui/controls/QLPTheme.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLPDimensionFormatWindowController", text);
}

QComboBox* PopUp(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* popUp = new QComboBox(parent);
    popUp->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        popUp->addItem(Tr(item));
    return popUp;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* title)
{
    auto* box = new QCheckBox(Tr(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const char* title)
{
    auto* label = new QLabel(Tr(title), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void SelectIndex(QComboBox* popUp, int index)
{
    if (popUp)
        popUp->setCurrentIndex(index >= 0 && index < popUp->count() ? index : -1);
}

void SetLabelColor(QLabel* label, bool enabled)
{
    if (!label)
        return;
    std::shared_ptr<QLPColorTheme> theme = QLPTheme::currentColorTheme();
    if (!theme)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
        enabled ? theme->dialogsTextFieldTextColor() : theme->dialogsTextFieldDisabledTextColor());
    label->setPalette(palette);
}

QString NumberText(float value)
{
    return QString::number(double(value), 'g', 7);
}

} // namespace

QLPDimensionFormatWindowController::QLPDimensionFormatWindowController()
    : m_revertStandardTitle(Tr("Revert To Standard"))
    , m_revertCustomizedTitle(Tr("Revert To Customized"))
{
    m_angleFormatter.setAnglePlaces(2);
}

QLPDimensionFormatWindowController::~QLPDimensionFormatWindowController() = default;

QWidget* QLPDimensionFormatWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(kIdentifier);
    dialog->setWindowTitle(Tr("Dimension Format"));
    m_window.reset(dialog);
    auto* column = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    m_dimensionType = PopUp(dialog, "dimensionType", {"Linear", "Radius/Diameter", "Angular"});
    form->addRow(Tr("Dimension:"), m_dimensionType);
    m_textDisplay = PopUp(dialog, "textDisplay", {"In Line", "Above Line", "Below Line"});
    m_textDisplayLabel = Label(dialog, "textDisplayLabel", "Text display:");
    form->addRow(m_textDisplayLabel, m_textDisplay);
    m_leader = PopUp(dialog, "leader", {"None", "Left", "Right"});
    m_leaderLabel = Label(dialog, "leaderLabel", "Leader:");
    form->addRow(m_leaderLabel, m_leader);
    m_rdSymbol = PopUp(dialog, "rdSymbol", {"None", "Before Value", "After Value"});
    m_rdLabel = Label(dialog, "rdLabel", "R/D symbol:");
    form->addRow(m_rdLabel, m_rdSymbol);
    m_textCentered = CheckBox(dialog, "textCentered", "Text centered");
    m_textFramed = CheckBox(dialog, "textFramed", "Text framed");
    m_witnessLines = CheckBox(dialog, "witnessLines", "Witness lines");
    m_arrowsInside = CheckBox(dialog, "arrowsInside", "Arrows inside");
    for (QCheckBox* box :
        {m_textCentered.data(), m_textFramed.data(), m_witnessLines.data(), m_arrowsInside.data()})
        form->addRow(box);
    m_tolerance = PopUp(dialog, "tolerance", {"None", "Symmetric", "Plus and Minus", "Limits"});
    form->addRow(Tr("Tolerance:"), m_tolerance);
    m_tolerance1 = new QLineEdit(dialog);
    m_tolerance1->setObjectName(QStringLiteral("tolerance1"));
    m_tolerance2 = new QLineEdit(dialog);
    m_tolerance2->setObjectName(QStringLiteral("tolerance2"));
    auto* tolerances = new QHBoxLayout;
    tolerances->addWidget(m_tolerance1);
    tolerances->addWidget(m_tolerance2);
    form->addRow(Tr("Values:"), tolerances);
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_revertButton = new QPushButton(m_revertStandardTitle, dialog);
    m_revertButton->setObjectName(QStringLiteral("revertButton"));
    buttons->addWidget(m_revertButton);
    buttons->addStretch(1);
    const auto [cancel, ok] = AddCancelAndOk(buttons, dialog, Tr("Cancel"), Tr("OK"));
    column->addLayout(buttons);

    const auto onPopUp = [this](QComboBox* popUp,
                             void (QLPDimensionFormatWindowController::*action)()) {
        QObject::connect(popUp, &QComboBox::activated, this, [this, action] { (this->*action)(); });
    };
    onPopUp(m_dimensionType, &QLPDimensionFormatWindowController::dimensionTypeAction);
    onPopUp(m_textDisplay, &QLPDimensionFormatWindowController::textDisplayAction);
    onPopUp(m_leader, &QLPDimensionFormatWindowController::leaderAction);
    onPopUp(m_rdSymbol, &QLPDimensionFormatWindowController::rdSymbolAction);
    onPopUp(m_tolerance, &QLPDimensionFormatWindowController::toleranceAction);
    const auto onBox = [this](
                           QCheckBox* box, void (QLPDimensionFormatWindowController::*action)()) {
        QObject::connect(box, &QCheckBox::clicked, this, [this, action] { (this->*action)(); });
    };
    onBox(m_textCentered, &QLPDimensionFormatWindowController::textCenteredAction);
    onBox(m_textFramed, &QLPDimensionFormatWindowController::textFramedAction);
    onBox(m_witnessLines, &QLPDimensionFormatWindowController::witnessLinesAction);
    onBox(m_arrowsInside, &QLPDimensionFormatWindowController::arrowsInsideAction);
    for (QLineEdit* field : {m_tolerance1.data(), m_tolerance2.data()})
        QObject::connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
    QObject::connect(m_revertButton, &QPushButton::clicked, this, [this] { revertAction(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OKAction(); });
    windowDidLoad();
    return dialog;
}

void QLPDimensionFormatWindowController::windowDidLoad()
{
    SelectIndex(m_dimensionType, m_initialDimType);
    fillControls();
    updateEnabling();
}

void QLPDimensionFormatWindowController::beginSheet(
    QWidget* parent, std::function<void(int)> completion)
{
    AppKitServices::modalRunner().beginSheet(
        window(), parent, [completion = std::move(completion)](int response) {
            if (completion)
                completion(response == ModalResponse::OK ? 1 : 0);
        });
}

int QLPDimensionFormatWindowController::selectedDimType() const
{
    return m_dimensionType ? m_dimensionType->currentIndex() : -1;
}

DimensionElement* QLPDimensionFormatWindowController::selectedElement()
{
    const int t = selectedDimType();
    return t >= 0 && size_t(t) < m_paramsInfo.size() ? &m_paramsInfo[size_t(t)] : nullptr;
}

const DimensionElement* QLPDimensionFormatWindowController::selectedElement() const
{
    return const_cast<QLPDimensionFormatWindowController*>(this)->selectedElement();
}

const DimensionFormatParams* QLPDimensionFormatWindowController::shownParams() const
{
    const DimensionElement* e = selectedElement();
    if (!e)
        return nullptr;
    return e->showDefaults ? &e->defaultParams : &e->currentParams;
}

QString QLPDimensionFormatWindowController::toleranceText(const QString& stored) const
{
    bool ok = false;
    const float value = stored.trimmed().toFloat(&ok);
    const float v = ok ? value : 0.0f;
    return selectedDimType() == 2 ? m_angleFormatter.stringForObjectValue(v) : NumberText(v);
}

bool QLPDimensionFormatWindowController::readTolerance(const QLineEdit* field, float* value) const
{
    const QString text = field->text();
    if (selectedDimType() == 2)
        return m_angleFormatter.getObjectValue(value, text);
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

void QLPDimensionFormatWindowController::fillControls()
{
    const DimensionFormatParams* p = shownParams();
    if (!p || !m_window)
        return;
    m_filling = true;
    m_arrowsInside->setChecked(p->fArrowsInside);
    m_textCentered->setChecked(p->fTextCentered);
    m_textFramed->setChecked(p->fTextFramed);
    m_witnessLines->setChecked(p->fWitnessLines);
    SelectIndex(m_leader, p->fLeaderType);
    SelectIndex(m_rdSymbol, p->fRDSymbolType);
    SelectIndex(m_textDisplay, p->fTextDisplayType);
    SelectIndex(m_tolerance, p->fToleranceType);
    m_tolerance1->setText(toleranceText(p->fTolerance1));
    m_tolerance2->setText(toleranceText(p->fTolerance2));
    m_tolerance1->setModified(false);
    m_tolerance2->setModified(false);
    m_filling = false;
}

void QLPDimensionFormatWindowController::updateEnabling()
{
    if (!m_window)
        return;
    const int t = selectedDimType();
    m_rdSymbol->setEnabled(t == 1);
    SetLabelColor(m_rdLabel, t == 1);
    m_leader->setEnabled(t != 2);
    SetLabelColor(m_leaderLabel, t != 2);
    m_witnessLines->setEnabled(t != 1);
    m_textDisplay->setEnabled(t != 2);
    SetLabelColor(m_textDisplayLabel, t != 2);
    updateRevertButton();
}

void QLPDimensionFormatWindowController::updateRevertButton()
{
    const DimensionElement* e = selectedElement();
    if (!m_revertButton)
        return;
    if (!e) {
        m_revertButton->setEnabled(false);
        return;
    }
    m_revertButton->setText(e->showDefaults ? m_revertCustomizedTitle : m_revertStandardTitle);
    m_revertButton->setEnabled(!AreDimensionFormatsEqual(e->currentParams, e->defaultParams));
}

DimensionFormatParams* QLPDimensionFormatWindowController::beginEdit()
{
    DimensionElement* e = selectedElement();
    if (!e || m_filling)
        return nullptr;
    if (e->showDefaults) {
        e->currentParams.revertToParams(e->defaultParams);
        e->showDefaults = false;
    }
    return &e->currentParams;
}

void QLPDimensionFormatWindowController::dimensionTypeAction()
{
    fillControls();
    updateEnabling();
}

void QLPDimensionFormatWindowController::textDisplayAction()
{
    DimensionFormatParams* p = beginEdit();
    if (!p)
        return;
    p->fTextDisplayType = int16_t(m_textDisplay->currentIndex());
    if (p->fTextDisplayType > 0) {
        SelectIndex(m_leader, 0);
        p->fLeaderType = 0;
    }
    updateRevertButton();
}

void QLPDimensionFormatWindowController::leaderAction()
{
    DimensionFormatParams* p = beginEdit();
    if (!p)
        return;
    p->fLeaderType = int16_t(m_leader->currentIndex());
    if (p->fLeaderType > 0) {
        SelectIndex(m_textDisplay, 0);
        p->fTextDisplayType = 0;
    }
    updateRevertButton();
}

void QLPDimensionFormatWindowController::rdSymbolAction()
{
    if (DimensionFormatParams* p = beginEdit())
        p->fRDSymbolType = int16_t(m_rdSymbol->currentIndex());
    updateRevertButton();
}

void QLPDimensionFormatWindowController::toleranceAction()
{
    if (DimensionFormatParams* p = beginEdit())
        p->fToleranceType = int16_t(m_tolerance->currentIndex());
    updateRevertButton();
}

void QLPDimensionFormatWindowController::textCenteredAction()
{
    if (DimensionFormatParams* p = beginEdit())
        p->fTextCentered = m_textCentered->isChecked();
    updateRevertButton();
}

void QLPDimensionFormatWindowController::textFramedAction()
{
    if (DimensionFormatParams* p = beginEdit())
        p->fTextFramed = m_textFramed->isChecked();
    updateRevertButton();
}

void QLPDimensionFormatWindowController::witnessLinesAction()
{
    if (DimensionFormatParams* p = beginEdit())
        p->fWitnessLines = m_witnessLines->isChecked();
    updateRevertButton();
}

void QLPDimensionFormatWindowController::arrowsInsideAction()
{
    if (DimensionFormatParams* p = beginEdit())
        p->fArrowsInside = m_arrowsInside->isChecked();
    updateRevertButton();
}

void QLPDimensionFormatWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!field || (field != m_tolerance1 && field != m_tolerance2) || m_filling)
        return;
    field->setModified(false);
    float value = 0;
    if (!readTolerance(field, &value)) {
        didFailToFormatString(field);
        return;
    }
    DimensionFormatParams* p = beginEdit();
    if (!p)
        return;
    (field == m_tolerance1 ? p->fTolerance1 : p->fTolerance2) = NumberText(value);
    field->setText(toleranceText(NumberText(value)));
    updateRevertButton();
}

void QLPDimensionFormatWindowController::didFailToFormatString(QLineEdit* field)
{
    if (const DimensionFormatParams* p = shownParams(); p && field) {
        if (field == m_tolerance1)
            field->setText(toleranceText(p->fTolerance1));
        else if (field == m_tolerance2)
            field->setText(toleranceText(p->fTolerance2));
    }
    AppKitServices::beeper().beep();
}

void QLPDimensionFormatWindowController::revertAction()
{
    DimensionElement* e = selectedElement();
    if (!e)
        return;
    e->showDefaults = !e->showDefaults;
    fillControls();
    updateRevertButton();
}

void QLPDimensionFormatWindowController::OKAction()
{
    if (!m_window)
        return;
    // Editing ends first: a typed tolerance counts.
    for (QLineEdit* field : {m_tolerance1.data(), m_tolerance2.data()})
        if (field && field->isModified())
            controlTextDidEndEditing(field);
    if (QWidget* focus = m_window->focusWidget()) {
        const QSignalBlocker blocker(focus);
        focus->clearFocus();
    }
    AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}

void QLPDimensionFormatWindowController::cancelAction()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

void RegisterDimensionFormatDialog()
{
    ControllerRegistry::shared().registerFactory(QLPDimensionFormatWindowController::kIdentifier,
        [] { return new QLPDimensionFormatWindowController(); });
}
