/*
 * Scales the selection about its middle by a width and a height ratio, entered as percentages or
 * plain ratios. Typing only previews the resulting size; the stored ratios change when editing of
 * a field ends. OK first finishes the editing, then checks that the scaled box fits the drawing,
 * and only then performs the change as an undo record. The mode decides how the field texts are
 * read and written, so the fields have to be read before the mode changes.
 */
#include "ui/dialogs/QLExpandContractWindowController.h"

#include "app/view/ViewBridges.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/CoordRect.h"
#include "engine/undo/ExpandContractUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLExpandContractWindowController", text);
}

Layer* FrameActiveLayer(StdFrame* frame)
{
    CDocument* document = frame ? frame->GetDocument() : nullptr;
    return document ? document->GetActiveLayer() : nullptr;
}

// The selection's box and that box scaled about its middle; false without a selection.
bool ScaledSelection(Layer* layer, float w, float h, CoordRect* box, CoordRect* scaled)
{
    if (!layer)
        return false;
    GetSelectionBounds(layer, box);
    // An invalid box stands for an empty selection; scaled is left untouched then.
    if (!IsValidCoordRect(*box))
        return false;
    // Edges move relative to the middle, which stays in place. Left 100 and right 300 have their
    // middle at 200, so a ratio of 1.5 gives 50 and 350.
    const float cv = box->top + box->Height() / 2;
    const float ch = box->left + box->Width() / 2;
    scaled->top = cv + h * (box->top - cv);
    scaled->bottom = cv + h * (box->bottom - cv);
    scaled->left = ch + w * (box->left - ch);
    scaled->right = ch + w * (box->right - ch);
    return true;
}

} // namespace

// Only tests, without changing anything: the whole scaled box must lie within the view bounds,
// which are taken in the layer's units like the box.
bool CanExpandContractSelection(StdFrame* frame, float widthRatio, float heightRatio)
{
    CoordRect box;
    CoordRect scaled;
    if (!frame || !ScaledSelection(FrameActiveLayer(frame), widthRatio, heightRatio, &box, &scaled))
        return false;
    return CoordRectContains(frame->GetViewBoundsInLayerUnits(), scaled);
}

// Does not test the drawing's bounds itself; okAction asks CanExpandContractSelection first.
// Without a selection it does nothing.
void ExpandContractSelection(StdFrame* frame, float widthRatio, float heightRatio)
{
    Layer* layer = FrameActiveLayer(frame);
    CoordRect box;
    CoordRect scaled;
    if (!ScaledSelection(layer, widthRatio, heightRatio, &box, &scaled))
        return;
    // The last argument is 1 only for exactly equal ratios. Linked entries meet this because both
    // ratios are given the same float.
    PerformUndoInfoOnLayer(
        layer, new ExpandContractUndoInfo(layer, box, scaled, widthRatio == heightRatio ? 1 : 0));
}

QLExpandContractSeparatorView::QLExpandContractSeparatorView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setAutoFillBackground(false);
}

void QLExpandContractSeparatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A window colour of lightness below 128 counts as dark and gets a light grey line; otherwise
    // the placeholder text colour is used.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    painter.fillRect(rect(),
        dark ? QColor::fromRgbF(218 / 255.0f, 218 / 255.0f, 218 / 255.0f)
             : palette().color(QPalette::PlaceholderText));
}

QLExpandContractWindowController::QLExpandContractWindowController() = default;

QLExpandContractWindowController::QLExpandContractWindowController(
    const DimUnitDS& units, QSizeF size)
    : m_size(size)
    , m_units(units)
{
}

QLExpandContractWindowController::~QLExpandContractWindowController() = default;

void QLExpandContractWindowController::initWith(
    CoordPoint selectionSize, const DimUnitDS& units, Layer* layer)
{
    // QSizeF takes the width first, so h goes before v.
    m_size = QSizeF(selectionSize.h, selectionSize.v);
    m_units = units;
    m_layer = layer;
    m_widthRatio = m_heightRatio = 1.0f;
    m_widthFormatter.setDimUnitDS(units);
    m_heightFormatter.setDimUnitDS(units);
    // An existing window keeps its mode and its linked state; only the ratios and the resulting
    // sizes are shown anew.
    if (m_window) {
        showRatios();
        showResult(m_widthRatio, m_heightRatio);
    }
}

// Reached through the layer given to initWith; null without one, and then okAction returns without
// a change.
StdFrame* QLExpandContractWindowController::frame() const
{
    return m_layer ? m_layer->GetFrame() : nullptr;
}

QWidget* QLExpandContractWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLExpandContractWindowController"));
    dialog->setWindowTitle(Tr("Expand or Contract"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* scaleBy = new QHBoxLayout;
    scaleBy->addWidget(new QLabel(Tr("Scale by:"), dialog));
    m_scaleBy = new QComboBox(dialog);
    m_scaleBy->setObjectName(QStringLiteral("scaleByPopUpButton"));
    m_scaleBy->addItem(Tr("Percent"));
    m_scaleBy->addItem(Tr("Ratio"));
    scaleBy->addWidget(m_scaleBy);
    layout->addLayout(scaleBy);
    auto* grid = new QGridLayout;
    m_widthField = new QLineEdit(dialog);
    m_widthField->setObjectName(QStringLiteral("widthRatioTextField"));
    m_heightField = new QLineEdit(dialog);
    m_heightField->setObjectName(QStringLiteral("heightRatioTextField"));
    m_widthLabel = new QLabel(dialog);
    m_widthLabel->setObjectName(QStringLiteral("widthLabel"));
    m_heightLabel = new QLabel(dialog);
    m_heightLabel->setObjectName(QStringLiteral("heightLabel"));
    grid->addWidget(new QLabel(Tr("Width:"), dialog), 0, 0);
    grid->addWidget(m_widthField, 0, 1);
    grid->addWidget(m_widthLabel, 0, 2);
    grid->addWidget(new QLabel(Tr("Height:"), dialog), 1, 0);
    grid->addWidget(m_heightField, 1, 1);
    grid->addWidget(m_heightLabel, 1, 2);
    layout->addLayout(grid);
    m_linked = new QCheckBox(Tr("Linked"), dialog);
    m_linked->setObjectName(QStringLiteral("linkedCheckButton"));
    layout->addWidget(m_linked);
    auto* separator = new QLExpandContractSeparatorView(dialog);
    separator->setObjectName(QStringLiteral("separatorView"));
    layout->addWidget(separator);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok] = AddCancelAndOk(buttons, dialog, Tr("Cancel"), Tr("OK"));
    layout->addLayout(buttons);

    // activated, clicked and textEdited report the user's actions, not changes made by code. The
    // handlers can therefore set texts, and the set-up below the index and check mark, without
    // calling themselves.
    QObject::connect(m_scaleBy, &QComboBox::activated, this, [this](int) { scaleByPopUpAction(); });
    QObject::connect(m_linked, &QCheckBox::clicked, this, [this] { linkedButtonAction(); });
    for (QLineEdit* field : {m_widthField.data(), m_heightField.data()}) {
        QObject::connect(field, &QLineEdit::textEdited, this,
            [this, field](const QString&) { controlTextDidChange(field); });
        QObject::connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
    }
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { okAction(); });

    // Repeated here because the constructor that takes units stores them without passing them to
    // the formatters.
    m_widthFormatter.setDimUnitDS(m_units);
    m_heightFormatter.setDimUnitDS(m_units);
    m_scaleBy->setCurrentIndex(0);
    // The mode has to be set before showRatios, which formats by it: a ratio of 1 appears as 100,
    // not as 1.00.
    m_percent = true;
    m_linked->setChecked(true);
    showRatios();
    showResult(m_widthRatio, m_heightRatio);
    return dialog;
}

bool QLExpandContractWindowController::percentMode() const
{
    return m_percent;
}

// Percentages are shown as whole numbers and ratios with two decimals: 1.254 appears as 125 or as
// 1.25.
QString QLExpandContractWindowController::ratioText(float ratio) const
{
    if (percentMode())
        return QString::number(std::lround(double(ratio) * 100));
    return QString::number(double(ratio), 'f', 2);
}

// In percent mode 150 gives 1.5. Zero serves as the answer for no usable ratio, and stands for
// empty, unreadable, zero and negative entries alike. The C locale makes the point the decimal
// sign whatever the user's region.
float QLExpandContractWindowController::ratioOfText(const QString& text) const
{
    bool ok = false;
    const double t = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(t) || t <= 0)
        return 0;
    return float(percentMode() ? t / 100 : t);
}

void QLExpandContractWindowController::showRatios()
{
    if (!m_window)
        return;
    m_widthField->setText(ratioText(m_widthRatio));
    m_heightField->setText(ratioText(m_heightRatio));
}

// Takes the ratios as arguments, not from the members, so that a half-typed entry can be previewed
// without being stored. A width of 200 at 1.5 is formatted as 300.
void QLExpandContractWindowController::showResult(float w, float h)
{
    if (!m_window)
        return;
    m_widthLabel->setText(m_widthFormatter.stringForObjectValue(double(float(w * m_size.width()))));
    m_heightLabel->setText(
        m_heightFormatter.stringForObjectValue(double(float(h * m_size.height()))));
}

void QLExpandContractWindowController::scaleByPopUpAction()
{
    // The fields still hold the texts of the mode left.
    endEditing();
    // Changed only after the fields were read. A 150 left from percent mode is stored as 1.5 and
    // then shown as 1.50; read after the change it would count as 150.
    m_percent = !m_scaleBy || m_scaleBy->currentIndex() == 0;
    showRatios();
}

void QLExpandContractWindowController::linkedButtonAction()
{
    if (m_linked && m_linked->isChecked()) {
        // Switching the link on makes the height follow the width. Switching it off leaves both
        // ratios as they are.
        m_heightRatio = m_widthRatio;
        if (m_heightField)
            m_heightField->setText(ratioText(m_heightRatio));
    }
    showResult(m_widthRatio, m_heightRatio);
}

void QLExpandContractWindowController::controlTextDidChange(QLineEdit* field)
{
    if (!field || (field != m_widthField && field != m_heightField))
        return;
    const bool isWidth = field == m_widthField;
    // Works on copies, so the stored ratios remain available until editing ends and an unusable
    // entry can fall back to them.
    float w = m_widthRatio;
    float h = m_heightRatio;
    float t = ratioOfText(field->text());
    // While the text is unusable, for example empty in the middle of typing, the preview goes on
    // with the stored ratio.
    if (t == 0)
        t = isWidth ? m_widthRatio : m_heightRatio;
    (isWidth ? w : h) = t;
    if (m_linked && m_linked->isChecked()) {
        QLineEdit* other = isWidth ? m_heightField : m_widthField;
        // Copies the text as typed instead of a formatted number, so both fields show the same
        // unfinished entry.
        other->setText(field->text());
        (isWidth ? h : w) = t;
    }
    showResult(w, h);
}

// Stores the entry of a field that is done. Nothing is written to the other field on success,
// since linked typing has already copied the text there.
void QLExpandContractWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!field || (field != m_widthField && field != m_heightField))
        return;
    const bool isWidth = field == m_widthField;
    const bool linked = m_linked && m_linked->isChecked();
    QLineEdit* other = isWidth ? m_heightField : m_widthField;
    const float value = ratioOfText(field->text());
    if (value == 0) {
        // An empty or unreadable entry gives the stored ratios back.
        field->setText(ratioText(isWidth ? m_widthRatio : m_heightRatio));
        // Linked typing overwrote the other field as well, so its text has to be restored too.
        if (linked)
            other->setText(ratioText(isWidth ? m_heightRatio : m_widthRatio));
        showResult(m_widthRatio, m_heightRatio);
        return;
    }
    (isWidth ? m_widthRatio : m_heightRatio) = value;
    // Both ratios get the very same float, which ExpandContractSelection later recognises by an
    // exact comparison.
    if (linked)
        (isWidth ? m_heightRatio : m_widthRatio) = value;
    showResult(m_widthRatio, m_heightRatio);
}

// Stores what the fields hold before the ratios are used or the mode changes. When linked, reading
// one field sets both ratios.
void QLExpandContractWindowController::endEditing()
{
    if (!m_window)
        return;
    const bool linked = m_linked && m_linked->isChecked();
    // The field with focus may hold text not stored yet, so it goes before the width, which is
    // read when the height has no focus.
    if (m_heightField && m_heightField->hasFocus())
        controlTextDidEndEditing(m_heightField);
    else
        controlTextDidEndEditing(m_widthField);
    if (!linked)
        controlTextDidEndEditing(m_heightField);
}

void QLExpandContractWindowController::okAction()
{
    // Comes first, so that the check and the change below use the entry still being typed.
    endEditing();
    StdFrame* f = frame();
    if (!f)
        return;
    // If the scaled box does not fit, the alert appears and the sheet stays open with its ratios
    // for another try.
    if (!CanExpandContractSelection(f, m_widthRatio, m_heightRatio)) {
        Alert alert;
        alert.messageText
            = Tr("The object(s) cannot be expanded/contracted beyond the edge of the drawing.");
        alert.informativeText = Tr("The parameters you have specified are outside the drawing. "
                                   "Set different parameters within the drawing and try again.");
        AppKitServices::alerts().beginSheet(alert, m_window.get(), [](AlertResult) {});
        return;
    }
    ExpandContractSelection(f, m_widthRatio, m_heightRatio);
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}

// There is nothing to take back, because the layer is not changed before OK.
void QLExpandContractWindowController::cancelAction()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

void RegisterExpandContractDialog()
{
    // Registers a factory, so a controller is made only when the dialog is asked for; it has no
    // layer until initWith.
    ControllerRegistry::shared().registerFactory(QLExpandContractDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLExpandContractWindowController()); });
}
