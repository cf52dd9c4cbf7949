/*
 * Asks for a rotation angle and a pivot, and turns the answer into a RotSettings. window() builds
 * the sheet once and initializeContent fills it from the selection; the clicks then update the
 * shared RotSketcherBlock, and okAction has getRotAngles read the fields into it before the sheet
 * ends. The frame has to be set before window() is called, since the selection, the angle unit and
 * the number of decimals come from its document. With one shape selected the typed value is a
 * target angle, and the block ends up holding the difference from the shape's present angle.
 */
#include "ui/dialogs/QLRotationWindowController.h"

#include "engine/actions/RotationSettings.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QCheckBox>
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
    return QCoreApplication::translate("QLRotationWindowController", text);
}

// The field's number as its formatter reads it, else as plain C text; 0 for none.
double FieldNumber(const QLineEdit* field, const NumberFormatter& formatter)
{
    if (!field)
        return 0;
    const QString text = field->text().trimmed();
    QVariant value;
    bool ok = formatter.getObjectValue(&value, text);
    double number = ok ? value.toDouble(&ok) : 0;
    // Text the formatter refuses gets a second try with a point as the decimal separator, whatever
    // the user's locale.
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    // The C locale also accepts words such as "inf", so the finite test keeps them out of the
    // angle arithmetic.
    return ok && std::isfinite(number) ? number : 0;
}

} // namespace

QLRotationWindowController::QLRotationWindowController()
    : m_block(std::make_unique<RotSketcherBlock>())
{
}

QLRotationWindowController::~QLRotationWindowController() = default;

void QLRotationWindowController::createWindowControllerWith(StdFrame* frame)
{
    // The frame is borrowed: this class keeps the bare pointer and does not delete it. A window
    // that is already built is not refilled here.
    m_frame = frame;
}

Layer* QLRotationWindowController::activeLayer() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetActiveLayer() : nullptr;
}

// The unit decides how the fields are read: -2 is degrees, minutes and seconds, -1 is degrees and
// minutes, 0 is decimal degrees, and a positive value is the number of units in a full turn.
// Without a document it is 0.
int QLRotationWindowController::angleUnit() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetAngleUnits() : 0;
}

int QLRotationWindowController::anglePlaces() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetAnglePlaces() : 0;
}

QWidget* QLRotationWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLRotationWindowController"));
    dialog->setWindowTitle(Tr("Rotate"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* angle = new QHBoxLayout;
    angle->addWidget(new QLabel(Tr("Angle:"), dialog));
    m_degrees = new QLineEdit(QStringLiteral("0"), dialog);
    m_degrees->setObjectName(QStringLiteral("fAngleDegrees"));
    angle->addWidget(m_degrees);
    angle->addWidget(new QLabel(QStringLiteral("°"), dialog));
    m_minutes = new QLineEdit(QStringLiteral("0"), dialog);
    m_minutes->setObjectName(QStringLiteral("fAngleMinutes"));
    angle->addWidget(m_minutes);
    m_minutesSymbol = new QLabel(QStringLiteral("′"), dialog);
    m_minutesSymbol->setObjectName(QStringLiteral("fAngleMinutesSymbol"));
    angle->addWidget(m_minutesSymbol);
    m_seconds = new QLineEdit(QStringLiteral("0"), dialog);
    m_seconds->setObjectName(QStringLiteral("fAngleSeconds"));
    angle->addWidget(m_seconds);
    m_secondsSymbol = new QLabel(QStringLiteral("″"), dialog);
    m_secondsSymbol->setObjectName(QStringLiteral("fAngleSecondsSymbol"));
    angle->addWidget(m_secondsSymbol);
    layout->addLayout(angle);
    auto* direction = new QHBoxLayout;
    // Angles turn counterclockwise unless the box is checked.
    m_rotateDirection = new QLabel(Tr("Direction:"), dialog);
    m_rotateDirection->setObjectName(QStringLiteral("fRotateDirection"));
    m_clock = new QCheckBox(Tr("Clockwise"), dialog);
    m_clock->setObjectName(QStringLiteral("fClockCheckbox"));
    direction->addWidget(m_rotateDirection);
    direction->addWidget(m_clock);
    layout->addLayout(direction);
    layout->addWidget(new QLabel(Tr("Rotate about:"), dialog));
    m_center = new QRadioButton(Tr("Center"), dialog);
    m_center->setObjectName(QStringLiteral("fCenter"));
    m_datum = new QRadioButton(Tr("Datum"), dialog);
    m_datum->setObjectName(QStringLiteral("fDatum"));
    m_refPoint = new QRadioButton(Tr("Reference point"), dialog);
    m_refPoint->setObjectName(QStringLiteral("fRefPoint"));
    for (QRadioButton* radio : {m_center.data(), m_datum.data(), m_refPoint.data()}) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so
        // radioButtonChange does the exclusion itself. It listens to clicked, which setChecked
        // does not emit, so its own changes do not call it again.
        radio->setAutoExclusive(false);
        layout->addWidget(radio);
        QObject::connect(
            radio, &QRadioButton::clicked, this, [this, radio] { radioButtonChange(radio); });
    }
    m_center->setChecked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok] = AddCancelAndOk(buttons, dialog, Tr("Cancel"), Tr("OK"));
    layout->addLayout(buttons);
    QObject::connect(m_clock, &QCheckBox::clicked, this, [this] { clockCheckbox(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { okAction(); });
    // This comes last because it writes to the fields, labels and buttons made above.
    initializeContent();
    return dialog;
}

// Resets the block from the selection, then the controls from the block. The previous angle is
// kept apart from the current one because getRotAngles later subtracts it.
void QLRotationWindowController::initializeContent()
{
    RotSketcherBlock& b = *m_block;
    Layer* layer = activeLayer();
    ShapeArray shapes;
    if (layer)
        Layer::GetSelectedShapes(layer, &shapes);
    RotateDialogSettings settings;
    const bool any = layer && GetSelectionRotationSettings(&shapes, &settings);
    b.fIsOnlyOne = settings.fOneObject;
    // With several shapes there is no common starting angle, so the previous angle is 0 and the
    // entry is a plain turn.
    b.fPrevAngle = settings.fOneObject ? settings.fAngle : 0;
    b.fPrevDegree = settings.fOneObject ? settings.fSavedDegrees : 0;
    b.fPrevMinute = settings.fOneObject ? settings.fSavedMinutes : 0;
    b.fPrevSecond = settings.fOneObject ? settings.fSavedSeconds : 0;
    b.fDegree = b.fPrevDegree;
    b.fMinute = b.fPrevMinute;
    b.fSecond = b.fPrevSecond;
    b.fIsClockwise = 0;
    b.fBlock.fRotAbout = 1;
    // With nothing to rotate, or no window yet, the block has its defaults but the controls are
    // left as they are. A newly built sheet then keeps its zeros and the Center choice.
    if (!any || !m_window)
        return;
    m_center->setChecked(true);
    m_datum->setChecked(false);
    m_refPoint->setChecked(false);
    const int places = anglePlaces();
    m_degreesFormatter.setMaximumFractionDigits(places);
    const int u = angleUnit();
    if (u == -2) {
        for (QWidget* w :
            {static_cast<QWidget*>(m_minutes.data()), static_cast<QWidget*>(m_seconds.data()),
                static_cast<QWidget*>(m_minutesSymbol.data()),
                static_cast<QWidget*>(m_secondsSymbol.data())})
            w->setEnabled(true);
        m_seconds->setText(QString::number(b.fSecond));
        m_minutes->setText(QString::number(b.fMinute));
        m_degrees->setText(QString::number(b.fDegree));
    } else if (u == -1) {
        m_seconds->clear();
        m_seconds->setEnabled(false);
        m_secondsSymbol->setEnabled(false);
        m_minutes->setEnabled(true);
        m_minutesSymbol->setEnabled(true);
        // Seconds are not shown in this unit, so they round into the minutes and may carry on:
        // 359° 59′ 30″ becomes 60 minutes, then 360 degrees, and is shown as 0° 0′.
        int minutes = b.fMinute + (b.fSecond >= 30 ? 1 : 0);
        int degrees = b.fDegree;
        if (minutes >= 60) {
            minutes -= 60;
            ++degrees;
        }
        if (degrees >= 360)
            degrees -= 360;
        m_minutes->setText(QString::number(minutes));
        m_degrees->setText(QString::number(degrees));
    } else {
        for (QLineEdit* field : {m_minutes.data(), m_seconds.data()}) {
            field->clear();
            field->setEnabled(false);
        }
        m_minutesSymbol->setEnabled(false);
        m_secondsSymbol->setEnabled(false);
        const double v = DMSToDegrees(b.fDegree, b.fMinute, b.fSecond);
        // Converts degrees to the document's unit: with 400 units to a turn, 90 degrees is shown
        // as 400 * 90 / 360 = 100.
        const double w = u != 0 ? u * v / 360.0 : v;
        // Without decimals the value is rounded half up to a whole number, so 12.5 is shown as 13.
        m_degrees->setText(places != 0
                ? m_degreesFormatter.stringForObjectValue(w)
                : QString::number(static_cast<long long>(std::floor(w + 0.5))));
    }
    b.fBlock.fRefLongPoint = CoordPoint(0, 0);
    m_clock->setChecked(false);
    b.fIsClockwise = 0;
}

void QLRotationWindowController::clockCheckbox()
{
    m_block->fIsClockwise = m_clock && m_clock->isChecked() ? 1 : 0;
}

void QLRotationWindowController::radioButtonChange(QRadioButton* sender)
{
    QRadioButton* const radios[] = {m_center.data(), m_datum.data(), m_refPoint.data()};
    for (int i = 0; i < 3; ++i) {
        QRadioButton* radio = radios[i];
        if (!radio)
            continue;
        // A click on the button that was already on has just switched it off, because the group is
        // not exclusive; this turns it on again. The position in the array plus one is the stored
        // choice: 1 center, 2 datum, 3 reference point.
        radio->setChecked(radio == sender);
        if (radio == sender)
            m_block->fBlock.fRotAbout = i + 1;
    }
}

// Reads the fields into a turn in degrees, minutes and seconds, then derives the decimal angle and
// its sine and cosine. The previous angle is only read, so a repeated call with the same fields
// gives the same result.
void QLRotationWindowController::getRotAngles()
{
    RotSketcherBlock& b = *m_block;
    const int u = angleUnit();
    double a = FieldNumber(m_degrees, m_degreesFormatter);
    bool negative = a < 0;
    // The sign is set aside so that carrying and rounding work on the size of the angle; it is
    // applied again after the conversion to degrees.
    a = std::fabs(a);
    double angle = 0;
    if (u < 0) {
        // Any minus sign on the three fields turns the whole angle round.
        const double m0 = FieldNumber(m_minutes, m_degreesFormatter);
        const double s0 = u == -2 ? FieldNumber(m_seconds, m_degreesFormatter) : 0;
        negative = negative || m0 < 0 || s0 < 0;
        double m = std::fabs(m0);
        double s = std::fabs(s0);
        // Minutes and seconds of 60 or more are accepted and carried upward: 10° 59′ 90″ becomes
        // 11° 0′ 30″. Whole turns are then removed, so 400 degrees counts as 40.
        while (s >= 60) {
            s -= 60;
            m += 1;
        }
        while (m >= 60) {
            m -= 60;
            a += 1;
        }
        while (a >= 360)
            a -= 360;
        angle = a + m / 60 + s / 3600;
    } else {
        const int places = anglePlaces();
        // The entry is rounded to the document's precision before any unit conversion: with one
        // decimal 12.37 becomes 12.4, with none 12.5 becomes 13. With two or more decimals it is
        // used as typed.
        if (places == 1) {
            const double r = std::fmod(a, 0.1);
            a = a - r + (r >= 0.05 ? 0.1 : 0);
        } else if (places == 0) {
            const double r = std::fmod(a, 1.0);
            a = a - r + (r >= 0.5 ? 1 : 0);
        }
        // The reverse of the conversion in initializeContent: with 400 units to a turn, an entry
        // of 100 gives 90 degrees.
        angle = u != 0 ? a * 360 / u : a;
    }
    // Keeps the angle on steps of 1/65536 of a degree before it is split into whole parts.
    float quantised = float(std::round(angle * 65536.0) / 65536.0);
    if (negative)
        quantised = 360 - quantised;
    // The second reversal cancels the first: -30 becomes 330, and with Clockwise checked it is 30
    // again.
    if (b.fIsClockwise)
        quantised = 360 - quantised;
    DegreesToDMS(quantised, b.fDegree, b.fMinute, b.fSecond);
    if (b.fIsOnlyOne) {
        if (b.fDegree == b.fPrevDegree && b.fMinute == b.fPrevMinute
            && b.fSecond == b.fPrevSecond) {
            b.fDegree = b.fMinute = b.fSecond = 0;
        } else {
            // Subtracts part by part with borrowing. From 10° 50′ 40″ to 30° 20′ 10″ the raw
            // differences are 20, -30 and -30; borrowing makes them 19° 29′ 30″. A negative degree
            // count wraps by a full turn, so going from 90 to 30 degrees gives 300.
            int seconds = b.fSecond - b.fPrevSecond;
            int minutes = b.fMinute - b.fPrevMinute;
            int degrees = b.fDegree - b.fPrevDegree;
            if (seconds < 0) {
                seconds += 60;
                --minutes;
            }
            if (minutes < 0) {
                minutes += 60;
                --degrees;
            }
            if (degrees < 0)
                degrees += 360;
            b.fDegree = int16_t(degrees);
            b.fMinute = int16_t(minutes);
            b.fSecond = int16_t(seconds);
        }
    }
    // The decimal angle is rebuilt from the final parts, after the subtraction, and the sine and
    // cosine from that same angle, so that the three forms agree.
    b.fBlock.fAngle = DMSToDegrees(b.fDegree, b.fMinute, b.fSecond);
    b.fBlock.fSinCos = TSinCos(b.fBlock.fAngle);
}

void QLRotationWindowController::okAction()
{
    getRotAngles();
    RotSketcherBlock& b = *m_block;
    // Recorded before the linked-shape case below, which also sets the pivot to 3 but already has
    // its point and is not the user's choice.
    m_choseReferencePoint = b.fBlock.fRotAbout == 3;
    Layer* layer = activeLayer();
    if (layer && b.fBlock.fRotAbout != 3 && layer->GetSelectionCount() >= 2
        && Layer::CountLinksWithinSelection(layer)) {
        // Linked shapes turn together about the middle of the selected shapes.
        CoordRect all = kEmptyBounds;
        for (CQLShape* shape : layer->GetSelection())
            if (shape && IsValidCoordRect(shape->GetExtents()))
                all.Union(shape->GetExtents());
        if (IsValidCoordRect(all)) {
            // The vertical coordinate goes first: a top of 10 and a height of 20 give a middle of
            // 20.
            b.fBlock.fRefLongPoint
                = CoordPoint(all.top + all.Height() / 2, all.left + all.Width() / 2);
            b.fBlock.fRotAbout = 3;
        }
    }
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}

void QLRotationWindowController::cancelAction()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

// The angle reflects the fields only after okAction, because editing them does not touch the
// block.
RotSettings QLRotationWindowController::getRotSetting() const
{
    const RotSketcherBlock& b = *m_block;
    return RotSettings {
        b.fBlock.fAngle, b.fBlock.fRotAbout, b.fBlock.fRefLongPoint.v, b.fBlock.fRefLongPoint.h};
}

void RegisterRotationDialog()
{
    // The factory makes a new controller on each call, so no entry or choice carries over from an
    // earlier sheet.
    ControllerRegistry::shared().registerFactory(QLRotationDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLRotationWindowController()); });
}
