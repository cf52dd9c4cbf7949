/*
 * Edits a pair of distances in a modal dialog and moves a layer's selection to that position or by
 * that offset. The absolute and the relative pair are kept apart, and relativeMode() picks which
 * one the fields show, which one an edit is written to and which one move() passes on. Apply,
 * Reverse and Done call endEditing() first, so text still sitting in a field is parsed before it
 * is used. Apply and Reverse leave the dialog up, Done closes it after a successful move, and
 * Close ends it without a further move.
 */
#include "ui/dialogs/QLMoveWindowController.h"

#include "app/view/ArrangeBridges.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

bool& RelativeModeFlag()
{
    // One flag for all instances: a new dialog opens in the mode the last one was left in, and
    // each run of the program starts in absolute mode.
    static bool relative = false;
    return relative;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLMoveWindowController", text);
}

} // namespace

QLMoveWindowController::QLMoveWindowController() = default;

QLMoveWindowController::QLMoveWindowController(
    const DimUnitDS& units, Layer* layer, QPointF position)
    : m_position(position)
    , m_units(units)
    , m_layer(layer)
{
}

QLMoveWindowController::~QLMoveWindowController() = default;

bool QLMoveWindowController::relativeMode()
{
    return RelativeModeFlag();
}

void QLMoveWindowController::setRelativeMode(bool relative)
{
    RelativeModeFlag() = relative;
}

void QLMoveWindowController::initWith(
    CoordPoint datumPosition, const DimUnitDS& units, Layer* layer)
{
    m_position = QPointF(datumPosition.h, datumPosition.v);
    m_delta = QPointF(0, 0);
    m_copying = false;
    m_units = units;
    m_layer = layer;
    // The formatters need the new units before showMode() turns the stored numbers into text.
    m_xFormatter.setDimUnitDS(units);
    m_yFormatter.setDimUnitDS(units);
    // With no window yet there is nothing to redraw; window() calls showMode() itself once the
    // controls exist.
    if (m_window)
        showMode();
}

StdFrame* QLMoveWindowController::frame() const
{
    // Looked up from the layer at each use and not kept, so initWith() has just the layer to
    // replace.
    return m_layer ? m_layer->GetFrame() : nullptr;
}

QWidget* QLMoveWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(windowNibName());
    dialog->setWindowTitle(Tr("Move"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* modes = new QHBoxLayout;
    m_absolute = new QRadioButton(Tr("Absolute"), dialog);
    m_absolute->setObjectName(QStringLiteral("absoluteRadioButton"));
    m_relative = new QRadioButton(Tr("Relative"), dialog);
    m_relative->setObjectName(QStringLiteral("relativeRadioButton"));
    modes->addWidget(m_absolute);
    modes->addWidget(m_relative);
    layout->addLayout(modes);
    auto* grid = new QGridLayout;
    m_xLabel = new QLabel(dialog);
    m_xLabel->setObjectName(QStringLiteral("xDeltaXLabel"));
    m_yLabel = new QLabel(dialog);
    m_yLabel->setObjectName(QStringLiteral("yDeltaYLabel"));
    m_xField = new QLineEdit(dialog);
    m_xField->setObjectName(QStringLiteral("xDeltaXTextField"));
    m_yField = new QLineEdit(dialog);
    m_yField->setObjectName(QStringLiteral("yDeltaYTextField"));
    grid->addWidget(m_xLabel, 0, 0);
    grid->addWidget(m_xField, 0, 1);
    grid->addWidget(m_yLabel, 1, 0);
    grid->addWidget(m_yField, 1, 1);
    layout->addLayout(grid);
    m_copyCheck = new QCheckBox(Tr("Move a copy"), dialog);
    m_copyCheck->setObjectName(QStringLiteral("moveACopyCheckButton"));
    layout->addWidget(m_copyCheck);
    // The destination is always the source layer: no layer label or pop-up.
    auto* buttons = new QHBoxLayout;
    m_reverse = new QPushButton(Tr("Reverse"), dialog);
    m_reverse->setObjectName(QStringLiteral("reverseButton"));
    m_apply = new QPushButton(Tr("Apply"), dialog);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_close = new QPushButton(Tr("Close"), dialog);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_done = new QPushButton(Tr("Done"), dialog);
    m_done->setObjectName(QStringLiteral("doneButton"));
    for (QPushButton* b : {m_reverse.data(), m_apply.data(), m_close.data(), m_done.data()}) {
        // Push buttons in a QDialog are auto-default, which would let whichever has the focus
        // answer Return. Turning that off leaves Done as the default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_done->setDefault(true);
    layout->addLayout(buttons);

    // clicked comes from the user and not from setChecked(), so showMode() can set the radio
    // buttons without starting another mode change.
    QObject::connect(
        m_absolute, &QRadioButton::clicked, this, [this] { moveModeAction(m_absolute); });
    QObject::connect(
        m_relative, &QRadioButton::clicked, this, [this] { moveModeAction(m_relative); });
    QObject::connect(m_xField, &QLineEdit::editingFinished, this,
        [this] { controlTextDidEndEditing(m_xField); });
    QObject::connect(m_yField, &QLineEdit::editingFinished, this,
        [this] { controlTextDidEndEditing(m_yField); });
    QObject::connect(m_copyCheck, &QCheckBox::clicked, this, [this] { moveACopyAction(); });
    QObject::connect(m_reverse, &QPushButton::clicked, this, [this] { reverseAction(); });
    QObject::connect(m_apply, &QPushButton::clicked, this, [this] { applyAction(); });
    QObject::connect(m_close, &QPushButton::clicked, this, [this] { closeAction(); });
    QObject::connect(m_done, &QPushButton::clicked, this, [this] { doneAction(); });

    // The constructor that takes units stores them in m_units alone, so the formatters are brought
    // up to date here before the first showMode().
    m_xFormatter.setDimUnitDS(m_units);
    m_yFormatter.setDimUnitDS(m_units);
    showMode();
    return dialog;
}

void QLMoveWindowController::showMode()
{
    if (!m_window)
        return;
    const bool relative = relativeMode();
    // The two buttons exclude each other, and Qt ignores unchecking the one that is checked.
    // Whichever call passes true makes the switch and clears the other.
    m_absolute->setChecked(!relative);
    m_relative->setChecked(relative);
    m_xLabel->setText(relative ? Tr("ΔX:") : Tr("X:"));
    m_yLabel->setText(relative ? Tr("ΔY:") : Tr("Y:"));
    const QPointF shown = relative ? m_delta : m_position;
    // Goes through single precision, the same narrowing an edit gets when it is stored, so a
    // position handed in as a double is shown as it would be after typing.
    m_xField->setText(m_xFormatter.stringForObjectValue(double(float(shown.x()))));
    m_yField->setText(m_yFormatter.stringForObjectValue(double(float(shown.y()))));
    // Reversing has a meaning for an offset alone, so the button is off in absolute mode.
    m_reverse->setEnabled(relative);
}

void QLMoveWindowController::moveModeAction(QRadioButton* sender)
{
    // Must come before the mode changes, because the edit is stored in the pair of the current
    // mode. In the other order an X of 5 typed as a position would end up in the offset.
    endEditing();
    setRelativeMode(sender != m_absolute);
    showMode();
}

void QLMoveWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    // Before the window is built both fields are null, so endEditing() passes null and stops here.
    if (!field || (field != m_xField && field != m_yField))
        return;
    const QLDistanceFormatter& formatter = field == m_xField ? m_xFormatter : m_yFormatter;
    // A reference to the pair in use, so the assignments at the end change the member itself.
    QPointF& stored = relativeMode() ? m_delta : m_position;
    double value = 0;
    if (!formatter.getObjectValue(&value, field->text())) {
        // The previous value goes back into the field.
        field->setText(formatter.stringForObjectValue(field == m_xField ? stored.x() : stored.y()));
        // The edit is refused but the caller goes on: Apply with unreadable text beeps and then
        // moves with the previous value.
        AppKitServices::beeper().beep();
        return;
    }
    if (field == m_xField)
        stored.setX(float(value));
    else
        stored.setY(float(value));
}

void QLMoveWindowController::endEditing()
{
    // Both fields are read whether or not they were edited. A field that already reported
    // editingFinished is parsed again from the same text, which gives the same value.
    controlTextDidEndEditing(m_xField);
    controlTextDidEndEditing(m_yField);
}

void QLMoveWindowController::moveACopyAction()
{
    m_copying = m_copyCheck && m_copyCheck->isChecked();
}

bool QLMoveWindowController::move(bool reverse)
{
    StdFrame* f = frame();
    // Without a layer or a frame this returns false and shows no alert.
    if (!f || !m_layer)
        return false;
    const bool relative = relativeMode();
    const QPointF values = relative ? m_delta : m_position;
    const int mode = relative ? 1 : 0;
    // The test takes the same arguments as the move itself, with m_layer as both source and
    // destination. An offset of 2 and 0 is passed unchanged for Reverse too; the reverse flag
    // tells the engine to turn it round.
    if (!CanMoveSelection(f, m_layer, m_layer, mode, m_copying, reverse, values.x(), values.y())) {
        Alert alert;
        alert.messageText = Tr("The object(s) cannot be moved beyond the edge of the drawing.");
        alert.informativeText = Tr("The coordinates you have specified are outside the drawing. "
                                   "Set different coordinates within the drawing and try again.");
        AppKitServices::alerts().runModal(alert);
        return false;
    }
    MoveSelection(f, m_layer, m_layer, mode, m_copying, reverse, values.x(), values.y());
    return true;
}

void QLMoveWindowController::applyAction()
{
    endEditing();
    move(false);
}

void QLMoveWindowController::reverseAction()
{
    endEditing();
    move(true);
}

void QLMoveWindowController::doneAction()
{
    endEditing();
    // A refused move keeps the dialog open, so the user can correct the numbers and try again.
    if (!move(false))
        return;
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
    if (m_window)
        m_window->close();
}

void QLMoveWindowController::closeAction()
{
    // Ends with Cancel, yet moves already made with Apply or Reverse stay as they are.
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
    if (m_window)
        m_window->close();
}

void RegisterMoveDialog()
{
    // Each request makes a new controller that nothing here keeps or deletes. It is handed out as
    // a QLDocumentDialog, so the code asking for it need not know this class.
    ControllerRegistry::shared().registerFactory(QLMoveDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLMoveWindowController()); });
}
