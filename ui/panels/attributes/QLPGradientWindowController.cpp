/*
 * Runs a modal editor for one gradient and reports to a delegate. The window is built on first use
 * by load; until then the setters only store state, which load then copies into the controls.
 * m_gradient is the working copy: the edit view changes it through a pointer, while the preview
 * swatch has its own copy and hands a dragged centre back by signal. Edits end in previewIfOn,
 * which tells the delegate while the Preview box is ticked. The closing buttons only stop the
 * modal run with a response; the caller then reads gradient().
 */
#include "ui/panels/attributes/QLPGradientWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/DialogButtons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

QLPGradientWindowController::QLPGradientWindowController(
    int16_t angleUnit, int16_t anglePlaces, QObject* parent)
    : QObject(parent)
{
    // Set up here because refresh, which load calls, already writes the angle through the
    // formatter.
    m_formatter.setNormalize(true);
    m_formatter.setAngleUnit(angleUnit);
    m_formatter.setAnglePlaces(anglePlaces);
}

QLPGradientWindowController::~QLPGradientWindowController() = default;

QDialog* QLPGradientWindowController::window()
{
    if (!m_window)
        load();
    return m_window.get();
}

void QLPGradientWindowController::load()
{
    // The dialog has no parent and is owned here; the widgets are its children and go with it.
    m_window = std::make_unique<QDialog>();
    QDialog* w = m_window.get();
    w->setObjectName(QStringLiteral("QLPGradientWindowController"));
    auto* layout = new QVBoxLayout(w);
    auto* top = new QGridLayout();
    top->addWidget(
        new QLabel(Bundle::mainBundle().localizedString(QStringLiteral("Type")), w), 0, 0);
    m_type = new QComboBox(w);
    m_type->setObjectName(QStringLiteral("gradientTypeButton"));
    // The order counts: refresh and gradientTypeAction take index 0 as linear and 1 as radial.
    m_type->addItem(Bundle::mainBundle().localizedString(QStringLiteral("Linear")));
    m_type->addItem(Bundle::mainBundle().localizedString(QStringLiteral("Radial")));
    top->addWidget(m_type, 0, 1);
    m_angleLabel = new QLabel(Bundle::mainBundle().localizedString(QStringLiteral("Angle")), w);
    m_angleLabel->setObjectName(QStringLiteral("gradientRotateDescriptionLabel"));
    top->addWidget(m_angleLabel, 1, 0);
    m_angle = new QLineEdit(w);
    m_angle->setObjectName(QStringLiteral("gradientRotateField"));
    top->addWidget(m_angle, 1, 1);
    m_preview = new QLPGradientDraggablePreviewView(w);
    m_preview->setObjectName(QStringLiteral("gradientPreview"));
    m_preview->setFixedSize(72, 72);
    top->addWidget(m_preview, 0, 2, 2, 1);
    layout->addLayout(top);
    m_editView = new QLPGradientEditView(w);
    m_editView->setMinimumWidth(240);
    layout->addWidget(m_editView);
    auto* buttons = new QHBoxLayout();
    m_previewCheck
        = new QCheckBox(Bundle::mainBundle().localizedString(QStringLiteral("Preview")), w);
    m_previewCheck->setObjectName(QStringLiteral("previewCheckButton"));
    buttons->addWidget(m_previewCheck);
    m_apply = new QPushButton(
        Bundle::mainBundle().localizedString(QStringLiteral("Apply to Selected")), w);
    m_apply->setObjectName(QStringLiteral("gradientApplyToSelected"));
    buttons->addWidget(m_apply);
    buttons->addStretch(1);
    const auto [cancel, ok]
        = AddCancelAndOk(buttons, w, Bundle::mainBundle().localizedString(QStringLiteral("Cancel")),
            Bundle::mainBundle().localizedString(QStringLiteral("OK")));
    layout->addLayout(buttons);

    // activated comes only from the user's choice, not from setCurrentIndex, so refresh can set
    // the box without resetting the centre.
    connect(m_type, &QComboBox::activated, this, [this] { gradientTypeAction(); });
    connect(m_angle, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    connect(m_previewCheck, &QCheckBox::clicked, this, [this] { previewAction(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { applySelectedAction(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    // Escape or closing the window counts as Cancel. A close after the run has ended also gets
    // here, and cancelAction then finds no modal run to stop.
    connect(w, &QDialog::rejected, this, [this] { cancelAction(); });
    // The swatch moves the centre in its own copy, so it has to be carried over to the working
    // gradient.
    connect(m_preview, &QLPGradientDraggablePreviewView::radialCenterChanged, this, [this] {
        if (m_gradient && m_preview->gradient()) {
            m_gradient->setRadialCenter(m_preview->gradient()->radialCenter());
            previewIfOn();
        }
    });
    m_editView->setDelegate(this);
    // Catches up with a setCanApplyToSelected made before the button existed.
    m_apply->setEnabled(m_canApply);
    refresh();
}

void QLPGradientWindowController::setCanApplyToSelected(bool can)
{
    m_canApply = can;
    if (m_apply)
        m_apply->setEnabled(can);
}

void QLPGradientWindowController::setGradient(const std::optional<QLPGradient>& gradient)
{
    m_gradient = gradient;
    // Only the first gradient given is kept as the initial one, so later calls do not change what
    // the delegate can go back to.
    if (!m_initial && gradient)
        m_initial = gradient;
    if (m_window)
        refresh();
}

// refresh ends here too, so a gradient set from outside while the box is ticked is also previewed.
void QLPGradientWindowController::previewIfOn()
{
    if (m_previewCheck && m_previewCheck->isChecked() && m_delegate)
        m_delegate->gradientWindowControllerPreview(this, true);
}

void QLPGradientWindowController::refresh()
{
    m_preview->setGradient(m_gradient);
    // The edit view gets the address of the value inside m_gradient, so its changes land there
    // directly. When the optional is emptied or filled, refresh has to run to give the view the
    // new pointer.
    m_editView->setGradient(m_gradient ? &*m_gradient : nullptr);
    if (m_gradient) {
        m_type->setCurrentIndex(m_gradient->linear() ? 0 : 1);
        m_angle->setText(m_formatter.stringForObjectValue(float(m_gradient->linearAngle())));
    }
    updateTypeControls();
    previewIfOn();
}

// The angle applies to linear gradients only, so its label and field are greyed for a radial one;
// without a gradient the type box is greyed as well.
void QLPGradientWindowController::updateTypeControls()
{
    const bool has = m_gradient.has_value();
    m_type->setEnabled(has);
    const bool linear = has && m_gradient->linear();
    m_angle->setEnabled(linear);
    m_angleLabel->setEnabled(linear);
}

void QLPGradientWindowController::gradientTypeAction()
{
    if (!m_gradient)
        return;
    const bool linear = m_type->currentIndex() == 0;
    m_gradient->setLinear(linear);
    // As in the preview's setDrawsLinear, a choice of kind starts with the centre in the middle.
    m_gradient->setRadialCenter(QPointF(0, 0));
    m_preview->setGradient(m_gradient);
    updateTypeControls();
    previewIfOn();
}

void QLPGradientWindowController::controlTextDidEndEditing()
{
    if (!m_gradient)
        return;
    float degrees = 0;
    // Text that does not parse leaves the gradient as it was: the field goes back to the stored
    // angle, with a beep.
    if (!m_formatter.getObjectValue(&degrees, m_angle->text())) {
        m_angle->setText(m_formatter.stringForObjectValue(float(m_gradient->linearAngle())));
        AppKitServices::beeper().beep();
        return;
    }
    m_gradient->setLinearAngle(degrees);
    // Shows the accepted value in the formatter's own form, whatever was typed. setText does not
    // emit editingFinished, so this does not run again.
    m_angle->setText(m_formatter.stringForObjectValue(degrees));
    m_preview->setGradient(m_gradient);
    previewIfOn();
}

void QLPGradientWindowController::gradientEditViewDidChangeGradient(QLPGradientEditView*)
{
    // The edit view has already changed m_gradient; only the swatch's copy and its stops are out
    // of date.
    m_preview->setGradient(m_gradient);
    previewIfOn();
}

// Does not go through previewIfOn, because unticking has to be reported too: false puts the
// initial gradient back in the drawing.
void QLPGradientWindowController::previewAction()
{
    if (m_delegate)
        m_delegate->gradientWindowControllerPreview(this, m_previewCheck->isChecked());
}

// The delegate applies the gradient while the editor is still up; the run then ends as with OK, so
// the caller keeps the edit as well.
void QLPGradientWindowController::applySelectedAction()
{
    if (m_delegate)
        m_delegate->gradientWindowControllerApplyToSelected(this);
    if (AppKitServices::modalRunner().isRunningModal())
        AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLPGradientWindowController::OKAction()
{
    if (AppKitServices::modalRunner().isRunningModal())
        AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLPGradientWindowController::cancelAction()
{
    if (AppKitServices::modalRunner().isRunningModal())
        AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
}

int QLPGradientWindowController::runModal()
{
    // window() builds the dialog if need be. The call returns once one of the actions stops the
    // run, with the response it gave.
    return AppKitServices::modalRunner().runModal(window());
}
