/*
 * Runs the document set-up sheet: it loads a document's units, scale, places, angle format and
 * dimension standards into controls, tracks the choices in m_cpb, and on OK hands m_cpb to an undo
 * record. In m_cpb the old and initial fields keep what the document had, and the handlers write
 * the current ones, so okDCAction can tell what changed by comparing the two. The frame must be
 * set through createWindowControllerWith before the controls can be filled, because
 * initializeContent takes the document from it. A new scale or unit is first tried against the
 * layers, and a refusal leaves the sheet open with the document untouched.
 */
#include "ui/dialogs/QLDocConfigWindowController.h"

#include "app/view/DocumentFrame.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/PatternList.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"
#include "ui/controls/QLCDrawingSizeView.h"
#include "ui/dialogs/QLDimensionStandardWindowController.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Page size used when the frame or the document reports a page with no height or no width, so that
// the divisions in PagesFor have a usable side.
constexpr double kDefaultPageHeight = 730;
constexpr double kDefaultPageWidth = 552;
// 16386 is 0x4000 | 2, which is English menu item 2; vmCalcViewPages gives this unit its own
// conversion factor.
constexpr uint16_t kDecimalFeetCode = 16386;

// Builds the set of values that unitPopupChanged falls back on when the user moves between English
// and metric. One resolution serves both directions of the grid.
DocUnits MakeDefaults(uint16_t units, int16_t resolution, int16_t scaleIndex)
{
    DocUnits d;
    d.fDefUnits = units;
    d.fDefPlaces = 2;
    d.fDefAngleUnits = 1;
    d.fDefAnglePlaces = 1;
    d.fDefResolution.v = resolution;
    d.fDefResolution.h = resolution;
    d.fDefScaleIndex = scaleIndex;
    d.fDefSnapIndex = 2;
    return d;
}

// Compares the terms, not the values: 1/2 and 2/4 are different here. okDCAction compares by
// cross-multiplying instead, so there they count as equal.
bool SameTerms(LongRatio a, LongRatio b)
{
    return a.fN == b.fN && a.fD == b.fD;
}

// Pages of side that reach extent at f, between 1 and most.
int PagesFor(double extent, double side, double f, int most)
{
    // One page covers side / f units of the drawing. With side 730 and f 0.5 a page covers 1460,
    // so an extent of 3000 gives 2.05 and needs 3 pages.
    const double step = side / f;
    // Written as !(step > 0) so that NaN as well as zero and negative steps end here, giving one
    // page instead of a meaningless quotient.
    if (!std::isfinite(step) || !(step > 0) || !std::isfinite(extent))
        return 1;
    const double n = std::ceil(extent / step);
    if (!(n >= 1))
        return 1;
    // The cap is applied while n is still a double, because converting a value too large for int
    // would be undefined.
    return n > most ? most : int(n);
}

// A page count pair travels as one int32_t, with pages down in the low 16 bits and pages across in
// the high 16. Three across and two down is 3 * 65536 + 2 = 196610, which unpacks here to 2.
int16_t PagesDown(int32_t pages)
{
    return int16_t(uint32_t(pages) & 0xFFFF);
}

// The shift is done unsigned so that the sign bit is not smeared into the result; 196610 gives 3.
int16_t PagesAcross(int32_t pages)
{
    return int16_t(uint32_t(pages) >> 16);
}

} // namespace

// 1028 is 0x400 | 4, English menu item 4, and metric code 0 is metric item 0. The last arguments,
// 4 and 6, are one-based scale indexes, used when the current scale is not found in the other
// system's list.
QLDocConfigWindowController::QLDocConfigWindowController()
    : m_defEnglish(MakeDefaults(1028, 72, 4))
    , m_defMetric(MakeDefaults(0, 28, 6))
{
}

QLDocConfigWindowController::~QLDocConfigWindowController() = default;

// Turns typed text into a whole number from 1 to 30000. The fraction and the sign are dropped, so
// "-12.7" gives 12, "1.9" gives 1 and "50000" gives 30000; empty or unreadable text gives 1. The
// result must stay above zero because 0, -1 and -2 stand for the three degree formats in
// newAngleUnitVal.
int16_t QLDocConfigWindowController::ClampedUserAngleUnits(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 1;
    const double whole = std::min(std::fabs(std::trunc(value)), 30000.0);
    return whole < 2 ? int16_t(1) : int16_t(whole);
}

void QLDocConfigWindowController::createWindowControllerWith(StdFrame* frame)
{
    m_frame = frame;
    // A sheet that already exists is refilled from the new frame. If there is none yet, window()
    // fills it when it builds it.
    if (m_window)
        initializeContent();
}

// Builds the sheet on the first call and returns the same one afterwards. The widgets are children
// of the dialog, so they go when m_window lets it go.
QWidget* QLDocConfigWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLDocConfigWindowController"));
    dialog->setWindowTitle(QStringLiteral("Document Set-up"));
    // Must be set before initializeContent runs below, since that method returns at once while
    // m_window is null.
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    // Has to come before the use of unitForm() and of the pop-up getters, which return the widgets
    // this call creates.
    layout->addWidget(m_controls.makeUnitControls(dialog));
    // The angle and dimension rows in the shared form: one column of titles.
    QFormLayout* form = m_controls.unitForm();
    m_angularPopup = new QComboBox(dialog);
    m_angularPopup->setObjectName(QStringLiteral("angularPopup"));
    // The row order is relied on by initializeContent, changeAngular and okDCAction: rows 0, 1 and
    // 2 are angle values 0, -1 and -2, and row 3 means a positive number of units per circle.
    m_angularPopup->addItems(
        {QStringLiteral("Decimal Degrees"), QStringLiteral("Degrees & Minutes"),
            QStringLiteral("Degrees, Minutes & Seconds"), QStringLiteral("User Unit")});
    form->addRow(QStringLiteral("Angles:"), m_angularPopup);
    auto* userRow = new QHBoxLayout;
    m_userUnitsField = new QLineEdit(dialog);
    m_userUnitsField->setObjectName(QStringLiteral("userUnitsField"));
    m_userUnitsFieldLabel = new QLabel(QStringLiteral("units per circle"), dialog);
    m_userUnitsFieldLabel->setObjectName(QStringLiteral("userUnitsFieldLabel"));
    userRow->addWidget(m_userUnitsField);
    userRow->addWidget(m_userUnitsFieldLabel);
    form->addRow(QString(), userRow);
    m_unitsPlacesPopup = new QComboBox(dialog);
    m_unitsPlacesPopup->setObjectName(QStringLiteral("unitsPlacesPopup"));
    m_unitsPlacesPopup->addItems({QStringLiteral("0"), QStringLiteral("0.0"),
        QStringLiteral("0.00"), QStringLiteral("0.000"), QStringLiteral("0.0000")});
    form->addRow(QStringLiteral("Angle places:"), m_unitsPlacesPopup);
    auto* stdRow = new QHBoxLayout;
    m_dimStandardStatusLabel = new QLabel(dialog);
    m_dimStandardStatusLabel->setObjectName(QStringLiteral("dimStandardStatusLabel"));
    auto* stdButton = new QPushButton(QStringLiteral("Dimension Standard…"), dialog);
    stdButton->setObjectName(QStringLiteral("dimStandardButton"));
    stdRow->addWidget(m_dimStandardStatusLabel, 1);
    stdRow->addWidget(stdButton);
    form->addRow(QStringLiteral("Dimensions:"), stdRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok]
        = AddCancelAndOk(buttons, dialog, QStringLiteral("Cancel"), QStringLiteral("OK"));
    m_okButton = ok;
    layout->addLayout(buttons);

    // QComboBox::activated fires only for a choice made by the user, so the setCurrentIndex calls
    // made while filling the sheet do not run these handlers.
    QObject::connect(m_controls.unitTypePopUp(), &QComboBox::activated, this,
        [this](int) { unitPopupChanged(); });
    for (QComboBox* units : {m_controls.englishUnitsPopUp(), m_controls.metricUnitsPopUp()})
        QObject::connect(units, &QComboBox::activated, this, [this](int) { unitsChanged(); });
    for (QComboBox* scale : {m_controls.englishScalePopUp(), m_controls.metricScalePopUp()})
        QObject::connect(scale, &QComboBox::activated, this, [this](int) { scaleChanged(); });
    QObject::connect(m_controls.applyCustomScaleButton(), &QPushButton::clicked, this,
        [this] { customScaleApply(); });
    QObject::connect(m_angularPopup, &QComboBox::activated, this, [this](int) { changeAngular(); });
    // textEdited is not sent for setText, so writing the clamped number back into the field does
    // not start the range check again.
    QObject::connect(m_userUnitsField, &QLineEdit::textEdited, this,
        [this](const QString&) { userUnitsTextDidChange(); });
    QObject::connect(m_userUnitsField, &QLineEdit::editingFinished, this,
        [this] { userUnitsTextDidEndEditing(); });
    QObject::connect(stdButton, &QPushButton::clicked, this, [this] { doDimensionStandard(); });
    QObject::connect(m_okButton, &QPushButton::clicked, this, [this] { okDCAction(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    // Comes last because it reads and sets the controls made above.
    initializeContent();
    return dialog;
}

bool QLDocConfigWindowController::isMetricUnits_dc() const
{
    return m_controls.unitTypePopUp() && m_controls.unitTypePopUp()->currentIndex() == 1;
}

// Depends on m_scaleRatio as well as the unit, so callers bring both up to date before calling it.
void QLDocConfigWindowController::applyPlacesRule()
{
    m_controls.setPlacesPopUpItemsForUnits(m_cpb.unitVal, m_scaleRatio.fD);
}

// Copies the document's settings into m_cpb and then into the controls. It can run again on an
// open sheet when the frame changes, and it does nothing without a frame, a document or a window.
void QLDocConfigWindowController::initializeContent()
{
    CDocument* doc = m_frame ? m_frame->GetDocument() : nullptr;
    if (!doc || !m_window)
        return;
    QLDocConfigBaseController& c = m_controls;
    InitDimStd(m_cpb.defEnglishStd, false);
    InitDimStd(m_cpb.defMetricStd, true);

    m_cpb.oldAngleUnitVal = m_cpb.newAngleUnitVal = int16_t(doc->GetAngleUnits());
    m_cpb.oldAnglePlaces = m_cpb.anglePlacesVal = doc->fUnits.fDefAnglePlaces;
    m_cpb.oldUnitVal = m_cpb.unitVal = doc->fUnits.fDefUnits;
    // Negative places are raised to 0 before the cast; -1 would otherwise become 65535 as a
    // uint16_t.
    m_cpb.oldPlacesVal = m_cpb.placesVal = uint16_t(std::max<int16_t>(0, doc->fUnits.fDefPlaces));
    m_cpb.oldHideMetricsState = m_cpb.curHideMetricsState
        = uint8_t(doc->fAttributes.fHideMetricUnits != 0);
    m_cpb.oldGridVal = m_cpb.gridVal = uint16_t(doc->fUnits.fDefResolution.h);
    m_cpb.initialEnglishStd = m_cpb.curEnglishStd = doc->fDimensionSettings.fEnglishStd;
    m_cpb.initialMetricStd = m_cpb.curMetricStd = doc->fDimensionSettings.fMetricStd;
    m_unitType = UnitTypeForUnits(m_cpb.unitVal);
    const bool metric = m_unitType == 2;
    m_cpb.oldMetricUnit = m_cpb.isMetricUnit = uint8_t(metric);
    if (metric)
        m_oldScaleTable.SetMetric();
    else
        m_oldScaleTable.SetEnglish();
    c.hideMetricUnitsCheckbox()->setChecked(m_cpb.curHideMetricsState != 0);
    c.englishUnitsPopUp()->setCurrentIndex(0);
    c.metricUnitsPopUp()->setCurrentIndex(0);
    m_cpb.oldScaleCustom = 0;
    c.metricUnitsPopUp()->setVisible(metric);
    c.englishUnitsPopUp()->setVisible(!metric);
    c.unitTypePopUp()->setCurrentIndex(metric ? 1 : 0);
    c.hideMetricUnitsCheckbox()->setEnabled(metric);

    if (CScaleTable* table = doc->GetScaleTable())
        m_newScaleTable = *table;
    c.updateCustomScaleMenuItemForScaleTable(m_newScaleTable);

    const int32_t index = doc->fUnits.fDefScaleIndex;
    LongRatio ratio;
    // Scale indexes count from 1, and an index past the end of the list means the custom scale.
    // With 10 listed scales, index 10 is the last listed one and 11 is the custom one.
    if (index > m_newScaleTable.GetList().fCount) {
        m_cpb.oldScaleCustom = 1;
        ratio = m_newScaleTable.GetCustomScale();
    } else {
        ratio = m_newScaleTable.GetScale(index);
    }
    // The ratio itself is kept from the document even if the search below fails and the menu falls
    // back to index 4; okDCAction later measures the change of scale against oldScaleRatio.
    m_cpb.currentScale = m_scaleRatio = m_cpb.oldScaleRatio = ratio;
    int32_t found = m_newScaleTable.FindScale(ratio, false);
    if (found <= 0 || found > m_newScaleTable.GetCount())
        found = 4;
    m_cpb.fScaleVal = uint16_t(found);
    m_cpb.fScaleTable = &m_newScaleTable;
    // This copy is the table from which unitsChanged and scaleChanged read the ratio for an index.
    m_oldScaleTable = m_newScaleTable;

    m_unitsPlacesPopup->setCurrentIndex(std::clamp<int>(m_cpb.anglePlacesVal, 0, 4));
    // A starting value for the user unit; it is replaced below when the document already has a
    // positive number of units per circle.
    m_userUnitsField->setText(QStringLiteral("16"));
    // Places apply to decimal degrees and user units, and the field to user units alone, so all
    // three controls start disabled and the branches below enable what fits.
    m_unitsPlacesPopup->setEnabled(false);
    m_userUnitsField->setEnabled(false);
    m_userUnitsFieldLabel->setEnabled(false);
    const int angle = m_cpb.newAngleUnitVal;
    if (angle == -2) {
        m_angularPopup->setCurrentIndex(2);
    } else if (angle == -1) {
        m_angularPopup->setCurrentIndex(1);
    } else if (angle == 0) {
        m_angularPopup->setCurrentIndex(0);
        m_unitsPlacesPopup->setEnabled(true);
    } else {
        m_angularPopup->setCurrentIndex(3);
        m_unitsPlacesPopup->setEnabled(true);
        m_userUnitsField->setEnabled(true);
        m_userUnitsFieldLabel->setEnabled(true);
        m_userUnitsField->setText(QString::number(angle));
    }

    // Holds the field's normal text colour, despite the name; the typing check turns the text red
    // and puts this colour back.
    m_origBGColor = QLDocConfigBaseController::fieldTextColor(m_userUnitsField);
    const int32_t pages = m_frame->GetDrawingSizeInPages();
    m_cpb.oldDrawSizePoint.v = PagesDown(pages);
    m_cpb.oldDrawSizePoint.h = PagesAcross(pages);
    // Changing only the places keeps the drawing's size.
    m_cpb.curDrawSizePoint.v = m_cpb.oldDrawSizePoint.v;
    m_cpb.curDrawSizePoint.h = m_cpb.oldDrawSizePoint.h;

    c.metricScalePopUp()->setVisible(metric);
    c.englishScalePopUp()->setVisible(!metric);
    // The returned code is kept, because refilling the menus may settle on a different unit from
    // the one passed in.
    m_cpb.unitVal = c.updateUnitsMenus(m_unitType, m_cpb.unitVal, *m_cpb.fScaleTable,
        m_cpb.fScaleVal, m_cpb.placesVal, true, true);
    c.updateCustomScaleFieldsForScaleTable(m_newScaleTable, m_cpb.fScaleVal);
    updateDependentItems(m_unitType);
    applyPlacesRule();
}

// Shows whether the standard in use still equals the default set up by initializeContent. A
// unitType of 2 selects the metric text and any other value the ANSI one.
void QLDocConfigWindowController::updateDependentItems(int unitType)
{
    if (!m_dimStandardStatusLabel)
        return;
    QString text;
    if (unitType == 2)
        text = m_cpb.curMetricStd == m_cpb.defMetricStd ? tr("Metric - Standard")
                                                        : tr("Metric - Customized");
    else
        text = m_cpb.curEnglishStd == m_cpb.defEnglishStd ? tr("ANSI - Standard")
                                                          : tr("ANSI - Customized");
    m_dimStandardStatusLabel->setText(text);
}

// Switches the sheet between English and metric. The unit, places and grid go to the new system's
// defaults, while the scale is carried over if the new list has it.
void QLDocConfigWindowController::unitPopupChanged()
{
    if (!m_window)
        return;
    QLDocConfigBaseController& c = m_controls;
    const bool metric = isMetricUnits_dc();
    const DocUnits& k = metric ? m_defMetric : m_defEnglish;
    c.metricUnitsPopUp()->setVisible(metric);
    c.metricScalePopUp()->setVisible(metric);
    c.englishUnitsPopUp()->setVisible(!metric);
    c.englishScalePopUp()->setVisible(!metric);
    c.hideMetricUnitsCheckbox()->setEnabled(metric);

    m_cpb.unitVal = k.fDefUnits;
    // The ratio must be read before the table changes system, because fScaleVal is an index into
    // the old list and may mean another scale in the new one.
    m_scaleRatio = m_newScaleTable.GetScale(m_cpb.fScaleVal);
    if (metric)
        m_newScaleTable.SetMetric();
    else
        m_newScaleTable.SetEnglish();
    // Looks for the same ratio in the new list; if it is not there, the system's default index is
    // used, 4 for English and 6 for metric.
    int32_t found = m_newScaleTable.FindScale(m_scaleRatio, true);
    if (found <= 0 || found > m_newScaleTable.GetCount())
        found = k.fDefScaleIndex;
    m_cpb.fScaleVal = uint16_t(found);
    m_cpb.fScaleTable = &m_newScaleTable;
    m_oldScaleTable = m_newScaleTable;
    m_cpb.placesVal = uint16_t(k.fDefPlaces);
    m_cpb.gridVal = uint16_t(GetUnitResolution(k.fDefUnits, false));
    m_unitType = metric ? 2 : UnitTypeForUnits(m_cpb.unitVal);
    c.updateCustomScaleMenuItemForScaleTable(m_newScaleTable);
    m_cpb.unitVal = c.updateUnitsMenus(
        m_unitType, m_cpb.unitVal, m_newScaleTable, m_cpb.fScaleVal, m_cpb.placesVal, true, false);
    // Worked out again because updateUnitsMenus may have returned another unit code.
    m_unitType = metric ? 2 : UnitTypeForUnits(m_cpb.unitVal);
    c.updateCustomScaleFieldsForScaleTable(m_newScaleTable, m_cpb.fScaleVal);
    updateDependentItems(m_unitType);
    // Read again from the new table, since the index may have fallen back to the default; the
    // places rule needs the denominator of the scale now chosen.
    m_scaleRatio = m_newScaleTable.GetScale(m_cpb.fScaleVal);
    applyPlacesRule();
}

void QLDocConfigWindowController::unitsChanged()
{
    if (!m_window)
        return;
    QLDocConfigBaseController& c = m_controls;
    // currentIndex() is -1 when nothing is selected, and max turns that into item 0. Metric items
    // are the codes themselves; English item 4 becomes 1028 and item 2 becomes 16386.
    m_cpb.unitVal = isMetricUnits_dc()
        ? uint16_t(std::max(0, c.metricUnitsPopUp()->currentIndex()))
        : EnglishUnitCodeForItem(std::max(0, c.englishUnitsPopUp()->currentIndex()));
    m_scaleRatio = m_oldScaleTable.GetScale(m_cpb.fScaleVal);
    applyPlacesRule();
}

void QLDocConfigWindowController::scaleChanged()
{
    if (!m_window)
        return;
    QLDocConfigBaseController& c = m_controls;
    QComboBox* menu = isMetricUnits_dc() ? c.metricScalePopUp() : c.englishScalePopUp();
    // Menu rows count from 0 and scale indexes from 1, so the first row gives 1.
    m_cpb.fScaleVal = uint16_t(std::max(0, menu->currentIndex()) + 1);
    m_cpb.fScaleTable = &m_newScaleTable;
    // Passes reset as false, unlike the calls made after a change of table or system.
    m_cpb.unitVal = c.updateUnitsMenus(
        m_unitType, m_cpb.unitVal, m_newScaleTable, m_cpb.fScaleVal, m_cpb.placesVal, false, false);
    c.updateCustomScaleFieldsForScaleTable(m_newScaleTable, m_cpb.fScaleVal);
    m_scaleRatio = m_oldScaleTable.GetScale(m_cpb.fScaleVal);
    applyPlacesRule();
}

// Does nothing unless the table's scale really changed, in which case index holds the place of the
// new scale and the menus are refilled to show it.
void QLDocConfigWindowController::customScaleApply()
{
    if (!m_window)
        return;
    uint16_t index = 0;
    if (!m_controls.applyCustomScaleForScaleTable(
            m_newScaleTable, m_cpb.fScaleVal, m_cpb.unitVal, &index))
        return;
    m_cpb.fScaleVal = index;
    m_cpb.fScaleTable = &m_newScaleTable;
    m_cpb.unitVal = m_controls.updateUnitsMenus(
        m_unitType, m_cpb.unitVal, m_newScaleTable, m_cpb.fScaleVal, m_cpb.placesVal, true, false);
}

// Translates the chosen row into newAngleUnitVal, first disabling the places and user-unit
// controls and then enabling those the row uses.
void QLDocConfigWindowController::changeAngular()
{
    if (!m_window)
        return;
    m_unitsPlacesPopup->setEnabled(false);
    m_userUnitsField->setEnabled(false);
    m_userUnitsFieldLabel->setEnabled(false);
    switch (m_angularPopup->currentIndex()) {
    case 2:
        m_cpb.newAngleUnitVal = -2;
        break;
    case 1:
        m_cpb.newAngleUnitVal = -1;
        break;
    case 0:
        m_cpb.newAngleUnitVal = 0;
        m_unitsPlacesPopup->setEnabled(true);
        break;
    default:
        m_unitsPlacesPopup->setEnabled(true);
        m_userUnitsField->setEnabled(true);
        m_userUnitsFieldLabel->setEnabled(true);
        // The field may hold text left from before, so it is clamped and written back, which makes
        // the number shown the number stored.
        m_cpb.newAngleUnitVal = ClampedUserAngleUnits(m_userUnitsField->text());
        m_userUnitsField->setText(QString::number(m_cpb.newAngleUnitVal));
        break;
    }
}

// Checks while typing, without changing the text: a number below 0 or above 30000 turns red and
// disables OK.
void QLDocConfigWindowController::userUnitsTextDidChange()
{
    if (!m_userUnitsField)
        return;
    QLDocConfigBaseController::setFieldTextColor(m_userUnitsField, m_origBGColor);
    if (m_okButton)
        m_okButton->setEnabled(true);
    const double value = m_userUnitsField->text().trimmed().toDouble();
    if (value < 0 || value > 30000) {
        QLDocConfigBaseController::setFieldTextColor(m_userUnitsField, QColor(Qt::red));
        if (m_okButton)
            m_okButton->setEnabled(false);
    }
}

// Replaces the text with its clamped value, so the field is now in range and the red colour and
// the disabled OK button can both be cleared.
void QLDocConfigWindowController::userUnitsTextDidEndEditing()
{
    if (!m_userUnitsField)
        return;
    m_cpb.newAngleUnitVal = ClampedUserAngleUnits(m_userUnitsField->text());
    m_userUnitsField->setText(QString::number(m_cpb.newAngleUnitVal));
    QLDocConfigBaseController::setFieldTextColor(m_userUnitsField, m_origBGColor);
    if (m_okButton)
        m_okButton->setEnabled(true);
}

void QLDocConfigWindowController::doDimensionStandard()
{
    const bool metric = isMetricUnits_dc();
    auto standards = QLDimensionStandardWindowController::createDimStandardWindowController();
    standards->setupStandard(metric ? m_cpb.curMetricStd : m_cpb.curEnglishStd,
        metric ? m_cpb.defMetricStd : m_cpb.defEnglishStd);
    if (standards->startModal() == 1) {
        (metric ? m_cpb.curMetricStd : m_cpb.curEnglishStd) = standards->dimensionStandard();
        updateDependentItems(metric ? 2 : 0);
    }
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
    }
}

// Reads the controls into m_cpb, checks the layers if units or scale changed, and performs one
// undo record for the whole set of changes. With nothing changed it makes no record and just
// closes.
void QLDocConfigWindowController::okDCAction()
{
    if (!m_window || !m_frame)
        return;
    QLDocConfigBaseController& c = m_controls;
    m_cpb.isMetricUnit = uint8_t(isMetricUnits_dc());
    m_cpb.unitVal = m_cpb.isMetricUnit
        ? uint16_t(std::max(0, c.metricUnitsPopUp()->currentIndex()))
        : EnglishUnitCodeForItem(std::max(0, c.englishUnitsPopUp()->currentIndex()));
    m_unitType = UnitTypeForUnits(m_cpb.unitVal);
    m_cpb.curHideMetricsState = uint8_t(c.hideMetricUnitsCheckbox()->isChecked());
    m_cpb.placesVal = uint16_t(std::max(0, c.placesPopUp()->currentIndex()));

    m_cpb.currentScaleCustom = 0;
    // An index past the listed scales stands for the custom scale, as in initializeContent.
    if (m_cpb.fScaleVal > m_newScaleTable.GetList().fCount) {
        m_cpb.currentScaleCustom = 1;
        m_cpb.currentScale = m_newScaleTable.GetCustomScale();
    } else {
        m_cpb.currentScale = m_newScaleTable.GetScale(m_cpb.fScaleVal);
    }
    // The text is clamped once more here so that the value recorded matches the field as it stands
    // when OK is pressed.
    if (m_angularPopup->currentIndex() == 3) {
        m_cpb.newAngleUnitVal = ClampedUserAngleUnits(m_userUnitsField->text());
        m_userUnitsField->setText(QString::number(m_cpb.newAngleUnitVal));
    }
    m_cpb.anglePlacesVal = int16_t(std::max(0, m_unitsPlacesPopup->currentIndex()));

    // Cross-multiplying compares values, so 1/2 and 2/4 are the same scale (1 * 4 == 2 * 2). The
    // products are taken in 64 bits because two 32-bit terms can overflow.
    const bool sameScale = int64_t(m_cpb.oldScaleRatio.fN) * m_cpb.currentScale.fD
        == int64_t(m_cpb.currentScale.fN) * m_cpb.oldScaleRatio.fD;
    const bool sameUnits = m_cpb.oldUnitVal == m_cpb.unitVal;
    // The grid follows the unit only when the unit or scale changes; otherwise it keeps the value
    // it already has. It is settled before the checks because they use it as their resolution.
    if (!sameScale || !sameUnits)
        m_cpb.gridVal = uint16_t(GetUnitResolution(m_cpb.unitVal, false));

    // Each check starts from the drawing's size and keeps the largest pages it meets.
    m_cpb.curDrawSizePoint.v = m_cpb.oldDrawSizePoint.v;
    m_cpb.curDrawSizePoint.h = m_cpb.oldDrawSizePoint.h;
    const int16_t resolution = int16_t(m_cpb.gridVal);
    // A failed check has already shown its alert; returning without endSheet keeps the sheet open
    // for another choice.
    if (!sameUnits && !okToChangeUnits(m_cpb.currentScale, resolution))
        return;
    if (!sameScale && !okToChangeScale(m_cpb.currentScale, resolution))
        return;

    const bool differs = !sameUnits || !sameScale || m_cpb.oldPlacesVal != m_cpb.placesVal
        || m_cpb.oldHideMetricsState != m_cpb.curHideMetricsState
        || m_cpb.oldGridVal != m_cpb.gridVal || m_cpb.oldAngleUnitVal != m_cpb.newAngleUnitVal
        || m_cpb.oldAnglePlaces != m_cpb.anglePlacesVal
        || m_cpb.curEnglishStd != m_cpb.initialEnglishStd
        || m_cpb.curMetricStd != m_cpb.initialMetricStd;
    if (differs) {
        auto* record = new DocConfigUndoInfo(m_frame, m_cpb);
        if (CUndoManager* undo = DocumentUndoManager(m_frame->GetDocument())) {
            undo->PerformUndoInfo(record);
        } else {
            // With no undo manager for the document, a local one performs the record, so the
            // settings go through the same call in both cases.
            CUndoManager none;
            none.PerformUndoInfo(record);
        }
    }
    endSheet(1);
}

void QLDocConfigWindowController::cancelAction()
{
    endSheet(0);
}

void QLDocConfigWindowController::endSheet(int code)
{
    m_returnCode = code;
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), code);
}

// Tries every layer at the scale it would have under the new units and stops at the first that
// does not fit, naming it in the alert. With no document there is nothing to refuse and the result
// is true.
bool QLDocConfigWindowController::okToChangeUnits(LongRatio scale, int16_t resolution)
{
    CDocument* doc = m_frame ? m_frame->GetDocument() : nullptr;
    for (Layer* layer = doc ? doc->GetFirstLayer() : nullptr; layer; layer = layer->GetNext()) {
        LongRatio test = scale;
        const LongRatio own = layer->GetScaleRatio();
        // A layer that shares the drawing's old scale takes the new one. A layer with its own
        // scale is tried at the matching entry of the new table, or at the drawing's new scale
        // when no usable entry is found.
        if (!SameTerms(own, m_cpb.oldScaleRatio)) {
            const int32_t index = m_newScaleTable.FindScale(own, true);
            const LongRatio listed = m_newScaleTable.GetScale(index);
            if (index > 0 && IsValidLongRatio(listed) && !SameTerms(listed, kMissingScale))
                test = listed;
        }
        int32_t pages = 0;
        if (!legalLayerSize(layer, test, resolution, &pages)) {
            presentAlert(tr("Units not changed"),
                tr("The scale of %1 could not be expressed in the new units.")
                    .arg(QString::fromStdString(layer->GetName())));
            return false;
        }
    }
    return true;
}

bool QLDocConfigWindowController::okToChangeScale(LongRatio scale, int16_t resolution)
{
    CDocument* doc = m_frame ? m_frame->GetDocument() : nullptr;
    for (Layer* layer = doc ? doc->GetFirstLayer() : nullptr; layer; layer = layer->GetNext()) {
        // Layers with a scale of their own do not follow the drawing's scale, so they are left out
        // of this check.
        if (!SameTerms(layer->GetScaleRatio(), m_cpb.oldScaleRatio))
            continue;
        int32_t pages = 0;
        if (!legalLayerSize(layer, scale, resolution, &pages)) {
            presentAlert(tr("Scale not changed"),
                tr("The operation was not completed because it would cause the maximum "
                   "drawing size to be exceeded."));
            return false;
        }
    }
    return true;
}

// Tells whether the layer fits at this scale and, if so, enlarges the drawing size held in m_cpb
// to take it in. pages may be null; otherwise it receives the result even when that is -1.
bool QLDocConfigWindowController::legalLayerSize(
    Layer* layer, LongRatio scale, int16_t resolution, int32_t* pages)
{
    const int32_t found = vmCalcViewPages(layer, scale, resolution);
    if (pages)
        *pages = found;
    if (found == -1)
        return false;
    // Down and across grow separately: a layer needing 1 by 4 pages and another needing 3 by 2
    // give 3 by 4. The sizes never shrink here, which is why okDCAction sets them back before it
    // checks.
    m_cpb.curDrawSizePoint.v = std::max(m_cpb.curDrawSizePoint.v, PagesDown(found));
    m_cpb.curDrawSizePoint.h = std::max(m_cpb.curDrawSizePoint.h, PagesAcross(found));
    return true;
}

// Returns the packed pages the layer's extent needs at the given scale and resolution, or -1 when
// there is no layer or document frame, the ratio is invalid, or the extent would pass the limit
// for the scale.
int32_t QLDocConfigWindowController::vmCalcViewPages(
    Layer* layer, LongRatio scale, int16_t resolution)
{
    auto* frame = dynamic_cast<DocumentFrame*>(m_frame);
    if (!layer || !frame || !IsValidLongRatio(scale))
        return -1;
    const CoordRect extent = GetLayerSelectionExtents(frame, layer);
    const LongRatio own = layer->GetScaleRatio();
    // The change of scale, S / L, in double: the products of two 32-bit terms overflow.
    const double change = IsValidLongRatio(own)
        ? (double(scale.fN) * double(own.fD)) / (double(scale.fD) * double(own.fN))
        : 1.0;

    const CRect page = frame->GetPageSize();
    double height = double(page.bottom) - page.top;
    double width = double(page.right) - page.left;
    if (height <= 0 || width <= 0) {
        height = kDefaultPageHeight;
        width = kDefaultPageWidth;
    }
    double unitFactor = IsEnglishUnitCode(m_cpb.unitVal) ? 254.0 : 100.0;
    double n = double(resolution) * double(scale.fN);
    // For this unit the divisor is in effect 304.8 in place of 254, kept as whole numbers by
    // multiplying both sides by 10.
    if (m_cpb.unitVal == kDecimalFeetCode) {
        n *= 10;
        unitFactor = 3048.0;
    }
    // Page units per drawing unit. At scale 1/48, resolution 72 and an English unit other than
    // 16386, f is 72 / (48 * 254), about 0.0059; a page 730 high then covers about 123,600, and an
    // extent of 200,000 takes 2 pages.
    const double f = n / (double(scale.fD) * unitFactor);
    // At most the pages of the printed page, in points, that fit the largest drawing.
    CDocument* doc = frame->GetDocument();
    const CRect points = doc ? doc->GetAdjustedPageRect() : CRect();
    double pointHeight = double(points.bottom) - points.top;
    double pointWidth = double(points.right) - points.left;
    if (pointHeight <= 0 || pointWidth <= 0) {
        pointHeight = kDefaultPageHeight;
        pointWidth = kDefaultPageWidth;
    }
    // Pages are counted from the origin to the extent's bottom and right edges. Reaching the page
    // maximum only caps the count; the refusal comes from the limit below.
    const int down = PagesFor(extent.bottom, height, f, MaxPagesForSide(pointHeight));
    const int across = PagesFor(extent.right, width, f, MaxPagesForSide(pointWidth));

    // The larger edge after the change of scale. Going from 1/2 to 1/4 gives a change of 0.5, so
    // an edge at 10,000 is tested as 5,000.
    const double m = std::max(double(extent.bottom) * change, double(extent.right) * change);
    const double limit = ConvertScaleForResolution(scale);
    // Written as a negated comparison so that a NaN on either side is refused too.
    if (!(limit >= m))
        return -1;
    return int32_t(across) * 65536 + down;
}

void QLDocConfigWindowController::presentAlert(const QString& message, const QString& explanation)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = explanation;
    AppKitServices::alerts().runModal(alert);
}

// Must run before the dialog is asked for by its identifier; the factory makes a new controller
// each time it is called.
void RegisterDocConfigDialog()
{
    ControllerRegistry::shared().registerFactory(QLFrameDialog::kDocConfigIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLDocConfigWindowController()); });
}
