/*
 * Builds the sheet that places a guide at a typed distance, and converts between document units
 * and frame coordinates. The window is made once, on the first call of window(), and reads the
 * document's units then, so the frame has to be set before. Parsed values, and changes of
 * direction while the field has text, go through validateErrorMessageWithLocation, which turns the
 * Add button on or off. addGuide relies on that button as its range check: it does nothing while
 * the button is off, and otherwise appends the guide to the frame and ends the sheet.
 */
#include "ui/dialogs/QLAddGuideWindowController.h"

#include "app/view/DocumentFrame.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLAddGuideWindowController", text);
}

} // namespace

QLAddGuideWindowController::QLAddGuideWindowController() = default;

QLAddGuideWindowController::~QLAddGuideWindowController() = default;

// The frame is not owned and has to outlive its use here.
void QLAddGuideWindowController::createWindowControllerWith(StdFrame* frame)
{
    m_frame = frame;
}

Layer* QLAddGuideWindowController::activeLayer() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetActiveLayer() : nullptr;
}

// The number of document units that one unit resolution stands for, by the document's unit code;
// both conversions use it. Without a document the code counts as 0, which gives 10.
double QLAddGuideWindowController::defUnits() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    switch (document ? document->GetUnits() : 0) {
    case 0:
        return 10;
    case 2:
        return 0.1;
    case 3:
        return 0.01;
    case 16386:
        return 0.1;
    default:
        return 1;
    }
}

std::optional<double> QLAddGuideWindowController::coord2DocUnits(float x) const
{
    Layer* layer = activeLayer();
    if (!layer || !m_frame)
        return std::nullopt;
    const LongRatio scale = layer->GetScaleRatio();
    const double resolution = m_frame->GetUnitResolution();
    const double zoom = m_frame->GetZoom();
    // Each of these is a divisor below or would spoil the result, so the caller gets no value
    // instead of an infinite one.
    if (scale.fN == 0 || scale.fD == 0 || resolution == 0 || zoom == 0 || !std::isfinite(zoom))
        return std::nullopt;
    // With a factor of 10, scale 1:1, resolution 72 and zoom 1, x = 144 gives 10 * 144 / 72 = 20.
    return defUnits() * double(x) * scale.fD / scale.fN / resolution / zoom;
}

std::optional<float> QLAddGuideWindowController::docUnits2Coord(double x) const
{
    Layer* layer = activeLayer();
    const double units = defUnits();
    if (!layer || !m_frame)
        return std::nullopt;
    const LongRatio scale = layer->GetScaleRatio();
    if (scale.fD == 0 || units == 0)
        return std::nullopt;
    const double resolution = m_frame->GetUnitResolution();
    // The reverse of coord2DocUnits, but with the layer's zoom where that one uses the frame's:
    // factor 10, scale 1:1, resolution 72 and zoom 1 turn 20 back into 144.
    return float(scale.fN * (resolution * x * layer->GetZoom()) / scale.fD / units);
}

float QLAddGuideWindowController::guideLocationInUserCoord(float position, bool vertical) const
{
    const CoordPoint origin = m_frame ? m_frame->GetRulerOrigin() : CoordPoint();
    // A vertical guide is measured along the horizontal axis, so it takes origin.h: position 100
    // with origin.h 30 gives 70.
    return position - (vertical ? origin.h : origin.v);
}

QWidget* QLAddGuideWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLAddGuideWindowController"));
    dialog->setWindowTitle(Tr("Add Guide"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* directions = new QHBoxLayout;
    m_horizontal = new QRadioButton(Tr("Horizontal"), dialog);
    m_horizontal->setObjectName(QStringLiteral("horizontalRadio"));
    m_verticalRadio = new QRadioButton(Tr("Vertical"), dialog);
    m_verticalRadio->setObjectName(QStringLiteral("verticalRadio"));
    for (QRadioButton* radio : {m_horizontal.data(), m_verticalRadio.data()}) {
        // Without auto-exclusion a click toggles just the pressed button, and would even clear the
        // one already chosen. radioButtonIsPressed then sets both buttons, so one is always on.
        radio->setAutoExclusive(false);
        directions->addWidget(radio);
        QObject::connect(
            radio, &QRadioButton::clicked, this, [this, radio] { radioButtonIsPressed(radio); });
    }
    m_horizontal->setChecked(true);
    m_xAxis = new QLabel(QStringLiteral("│"), dialog);
    m_xAxis->setObjectName(QStringLiteral("xAxis"));
    m_yAxis = new QLabel(QStringLiteral("─"), dialog);
    m_yAxis->setObjectName(QStringLiteral("yAxis"));
    m_xAxis->setToolTip(Tr("Vertical guide"));
    m_yAxis->setToolTip(Tr("Horizontal guide"));
    directions->addStretch(1);
    layout->addLayout(directions);
    // The guide's picture leads the distance it is placed at, apart from the direction words.
    auto* row = new QHBoxLayout;
    for (QLabel* axis : {m_xAxis.data(), m_yAxis.data()}) {
        axis->setAlignment(Qt::AlignCenter);
        axis->setMinimumWidth(axis->fontMetrics().height() * 2);
        row->addWidget(axis);
    }
    row->addWidget(new QLabel(Tr("Distance from origin:"), dialog));
    m_field = new QLineEdit(dialog);
    m_field->setObjectName(QStringLiteral("locationTextFiled"));
    row->addWidget(m_field);
    layout->addLayout(row);
    m_error = new QLabel(dialog);
    m_error->setObjectName(QStringLiteral("errorMessageLabel"));
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(Tr("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_add = new QPushButton(Tr("Add"), dialog);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);
    QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    QObject::connect(m_add, &QPushButton::clicked, this, [this] { addGuide(); });

    m_error->clear();
    m_error->hide();
    // Add stays off until a parsed value has passed the range check.
    m_add->setEnabled(false);
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    // Either bit marks English units: 1028 is 0x0404 and 16386 is 0x4002, so both match, while 2
    // and 3 do not.
    m_formatter.setEnglishUnits(document && (document->GetUnits() & 0x4400));
    m_formatter.setDelegate([this](const QLLengthFormatter&, const QVariant& value) {
        return formatterIsValidLength(value);
    });
    AttachFormatter(m_field, m_formatter);
    m_xAxis->hide();
    m_yAxis->show();
    return dialog;
}

// A length value gives its number as it stands; other values have to convert to a finite double,
// so "abc" or a null value gives none.
std::optional<double> QLAddGuideWindowController::PlainNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.userType() == qMetaTypeId<QLLengthValue>())
        return value.value<QLLengthValue>().value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

void QLAddGuideWindowController::radioButtonIsPressed(QRadioButton* sender)
{
    // Any sender but the horizontal button means vertical. Setting the checks below does not emit
    // clicked, so this does not call itself again.
    m_vertical = sender != m_horizontal;
    if (m_horizontal)
        m_horizontal->setChecked(!m_vertical);
    if (m_verticalRadio)
        m_verticalRadio->setChecked(m_vertical);
    if (m_xAxis)
        m_xAxis->setVisible(m_vertical);
    if (m_yAxis)
        m_yAxis->setVisible(!m_vertical);
    // The allowed range depends on the direction, so a value already typed is checked again.
    if (m_field && !m_field->text().isEmpty())
        validateErrorMessageWithLocation(PlainNumber(FieldValue(m_field, m_formatter)));
}

bool QLAddGuideWindowController::formatterIsValidLength(const QVariant& value)
{
    // A value outside the drawing is still accepted by the formatter; it is held back by the
    // message and the disabled button instead.
    validateErrorMessageWithLocation(PlainNumber(value));
    return true;
}

void QLAddGuideWindowController::validateErrorMessageWithLocation(std::optional<double> location)
{
    if (!m_window)
        return;
    // No number is not reported as an error: the message goes away, but nothing can be added.
    if (!location) {
        m_error->clear();
        m_error->hide();
        m_add->setEnabled(false);
        return;
    }
    // Stays true when the frame is of another kind, there is no layer or a conversion fails, so
    // Add is off whenever the range is unknown.
    bool outside = true;
    auto* documentFrame = dynamic_cast<DocumentFrame*>(m_frame);
    Layer* layer = activeLayer();
    if (documentFrame && layer) {
        const CoordRect extent = documentFrame->GetZoomedExtent();
        const float across = m_vertical ? extent.Width() : extent.Height();
        const CoordPoint origin = m_frame->GetRulerOrigin();
        const float o = m_vertical ? origin.h : origin.v;
        const std::optional<double> e = coord2DocUnits(across);
        // The location of the drawing's near edge as seen from the ruler origin, the lowest value
        // allowed. With m = -50 and e = 200, values from -50 to 150 pass, both ends included.
        const std::optional<double> m = coord2DocUnits(layer->GetScale() * -o);
        if (e && m) {
            // Both sides are compared as floats, so a difference below float precision does not
            // refuse a value typed at the limit.
            const float l = float(*location);
            outside = l > float(*e + *m) || l < float(*m);
        }
    }
    if (outside) {
        m_error->setText(Tr("Specified value is outside of the current drawing area."));
        m_error->show();
        m_add->setEnabled(false);
    } else {
        m_error->clear();
        m_error->hide();
        m_add->setEnabled(true);
    }
}

void QLAddGuideWindowController::addGuide()
{
    if (!m_window || !m_add->isEnabled())
        return;
    const std::optional<double> value = PlainNumber(FieldValue(m_field, m_formatter));
    Layer* layer = activeLayer();
    if (!value || !layer || !m_frame)
        return;
    m_location = *value;
    const std::optional<float> coord = docUnits2Coord(*value);
    if (!coord)
        return;
    // The coordinate still contains the layer's zoom, so it is rounded first and only then turned
    // into a model length.
    const float p = layer->SurfaceToModelLength(RoundToSurface(*coord));
    const float c = guideLocationInUserCoord(p, m_vertical);
    FrameGuide guide;
    guide.fFlags = m_vertical ? 1 : 0;
    // Since c is p less the ruler origin, this adds the origin to p: p = 100 and an origin of 30
    // give c = 70 and a position of 130.
    guide.fPosition = p + (p - c);
    m_frame->GetGuides().Append(guide);
    // Reached only once the guide is appended; the early returns above leave the sheet open.
    AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}

void QLAddGuideWindowController::cancel()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

void RegisterAddGuideDialog()
{
    ControllerRegistry::shared().registerFactory(QLFrameDialog::kAddGuideIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLAddGuideWindowController()); });
}
