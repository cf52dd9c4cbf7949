/*
 * Lets the user choose units, scale, places, paper and interface colours for a new drawing, and
 * writes most choices to m_settings as they are made. window() builds and connects the controls,
 * then windowDidLoad() fills them from m_settings. A change of unit kind or scale goes through
 * updateUnitsMenus(), which returns the unit to store, and the unit type is worked out again from
 * it. runModal() shows the dialog until createAction() or cancelAction() stops the modal loop with
 * its response.
 */
#include "ui/dialogs/QLNewDocumentWindowController.h"

#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/Units.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/NewDocumentSettings.h"
#include "engine/document/PrintInfoRecords.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PageLayoutPanel.h"
#include "ui/dialogs/NewDocumentSheetSettings.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kExpandedHeight = 56;
// One index runs through these names, the titles below, m_colorPopUps, m_colorWells, fColors and
// the bits of fColorUsageMask, so the order has to match in all of them. Index 2 is the guides
// colour: its bit is 1 << 2 = 4 and its controls are named guidesColorModePopUp and
// guidesColorWell.
const char* const kColorNames[]
    = {"backgroundColor", "gridAndPageColor", "guidesColor", "snapLinesColor"};
const char* const kColorTitles[]
    = {"Background:", "Grid and page breaks:", "Guides:", "Smart snap lines:"};

QColor ColorOf(const InterfaceColor& c)
{
    QColor color = ToPlatformColor(c);
    // The wells show the colour fully opaque, whatever alpha the stored one converts to.
    color.setAlphaF(1.0f);
    return color;
}

} // namespace

QLNewDocumentWindowController::QLNewDocumentWindowController()
    : m_settings(GetNewDocumentSheetSettings())
{
}

QLNewDocumentWindowController::~QLNewDocumentWindowController() = default;

QWidget* QLNewDocumentWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLNewDocumentWindowController"));
    dialog->setWindowTitle(QStringLiteral("New Document"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    // Comes first because the accessors used below, from unitForm() to applyCustomScaleButton(),
    // are used without a null test.
    layout->addWidget(makeUnitControls(dialog));
    // Every row in the shared form: one column of titles, one of controls.
    QFormLayout* form = unitForm();

    auto* toggle = new QToolButton(dialog);
    toggle->setObjectName(QStringLiteral("customScaleOptionsToggleButton"));
    toggle->setText(QStringLiteral("Custom scale options"));
    toggle->setCheckable(true);
    m_customScaleOptionsToggleButton = toggle;
    // Just above the row it shows and hides.
    int customRow = form->rowCount();
    QFormLayout::ItemRole role {};
    // Finds where the custom scale row stands now. If it is row 4, the toggle is inserted as row 4
    // and the custom row moves down to 5.
    form->getWidgetPosition(m_customScaleRow, &customRow, &role);
    form->insertRow(customRow, QString(), toggle);

    auto* paper = new QHBoxLayout;
    m_paperSizeLabel = new QLabel(dialog);
    m_paperSizeLabel->setObjectName(QStringLiteral("paperSizeLabel"));
    auto* pageLayout = new QPushButton(QStringLiteral("Page Setup…"), dialog);
    pageLayout->setObjectName(QStringLiteral("pageLayoutButton"));
    paper->addWidget(m_paperSizeLabel, 1);
    paper->addWidget(pageLayout);
    form->addRow(QStringLiteral("Paper:"), paper);

    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        auto* popUp = new QComboBox(dialog);
        popUp->setObjectName(QString::fromLatin1(kColorNames[i]) + QStringLiteral("ModePopUp"));
        popUp->addItems({QStringLiteral("Standard"), QStringLiteral("Custom")});
        auto* well = new QLColorWell(dialog);
        well->setObjectName(QString::fromLatin1(kColorNames[i]) + QStringLiteral("Well"));
        m_colorPopUps[size_t(i)] = popUp;
        m_colorWells[size_t(i)] = well;
        row->addWidget(popUp);
        row->addWidget(well);
        form->addRow(QString::fromLatin1(kColorTitles[i]), row);
        // activated reports a choice by the user and not a setCurrentIndex() call, so
        // windowDidLoad() and colorChanged() can set this pop-up without running
        // colorUsageChanged().
        QObject::connect(
            popUp, &QComboBox::activated, this, [this, popUp](int) { colorUsageChanged(popUp); });
        well->setAction([this](QLColorWell* sender) { colorChanged(sender); });
    }

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* create = new QPushButton(QStringLiteral("Create"), dialog);
    create->setObjectName(QStringLiteral("createButton"));
    create->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(create);
    layout->addLayout(buttons);

    QObject::connect(
        unitTypePopUp(), &QComboBox::activated, this, [this](int) { unitTypeChanged(); });
    for (QComboBox* units : {englishUnitsPopUp(), metricUnitsPopUp()})
        QObject::connect(units, &QComboBox::activated, this, [this](int) { unitsChanged(); });
    QObject::connect(placesPopUp(), &QComboBox::activated, this, [this](int) { placesChanged(); });
    for (QComboBox* scale : {englishScalePopUp(), metricScalePopUp()})
        QObject::connect(scale, &QComboBox::activated, this, [this](int) { scaleChanged(); });
    QObject::connect(
        applyCustomScaleButton(), &QPushButton::clicked, this, [this] { customScaleApply(); });
    QObject::connect(
        toggle, &QToolButton::clicked, this, [this, toggle] { toggleCustomScaleOptions(toggle); });
    QObject::connect(pageLayout, &QPushButton::clicked, this, [this] { runPageLayout(); });
    QObject::connect(create, &QPushButton::clicked, this, [this] { createAction(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    // Runs last because it writes to nearly all the controls made above. The pop-ups and buttons
    // are connected through activated and clicked, which changes made in code do not send, so
    // filling them starts none of those handlers.
    windowDidLoad();
    return dialog;
}

void QLNewDocumentWindowController::showKind(bool metric)
{
    // Both sets of menus exist throughout and just one is shown, so a change of kind swaps
    // visibility and builds nothing.
    metricUnitsPopUp()->setVisible(metric);
    metricScalePopUp()->setVisible(metric);
    englishUnitsPopUp()->setVisible(!metric);
    englishScalePopUp()->setVisible(!metric);
    hideMetricUnitsCheckbox()->setEnabled(metric);
}

QComboBox* QLNewDocumentWindowController::visibleUnitsPopUp() const
{
    // Goes by the stored kind, not by isVisible(), which is false for both menus until the dialog
    // is on screen. fIsMetric must therefore be up to date before this is called.
    return m_settings.fIsMetric ? metricUnitsPopUp() : englishUnitsPopUp();
}

void QLNewDocumentWindowController::windowDidLoad()
{
    NewDocumentSheetSettings& s = m_settings;
    setCustomScaleOptionsExpanded(s.fCustomScaleOptionsExpanded, false);
    m_customScaleOptionsToggleButton->setChecked(s.fCustomScaleOptionsExpanded);
    showKind(s.fIsMetric);
    unitTypePopUp()->setCurrentIndex(s.fIsMetric ? 1 : 0);
    QComboBox* units = visibleUnitsPopUp();
    const int item = units->findData(int(s.fUnits));
    // A stored unit that the menu does not offer gives -1, and the menu then keeps its current
    // item.
    if (item >= 0)
        units->setCurrentIndex(item);
    hideMetricUnitsCheckbox()->setChecked(s.fHideMetricUnits);
    updateCustomScaleMenuItemForScaleTable(s.fScaleTable);
    // The unit that comes back replaces the stored one, and the type and the places menu below are
    // derived from that result.
    s.fUnits = updateUnitsMenus(s.fUnitType, s.fUnits, s.fScaleTable, uint16_t(s.fScaleIndex),
        uint16_t(s.fPlaces), true, true);
    // Metric settings get type 2 directly; for the others the type follows from the unit.
    s.fUnitType = s.fIsMetric ? 2 : UnitTypeForUnits(s.fUnits);
    updateCustomScaleFieldsForScaleTable(s.fScaleTable, uint16_t(s.fScaleIndex));
    setPlacesPopUpItemsForUnits(s.fUnits, s.fScaleRatio.fD);
    m_paperSizeLabel->setText(s.fPrintInfo.pageSize().name());
    for (int i = 0; i < 4; ++i) {
        // A set bit means Custom, which is item 1. A mask of 5, binary 0101, shows Custom for
        // indexes 0 and 2 and Standard for 1 and 3.
        m_colorPopUps[size_t(i)]->setCurrentIndex((s.fColorUsageMask >> i) & 1);
        m_colorWells[size_t(i)]->setColor(ColorOf(s.fColors[i]));
    }
}

int QLNewDocumentWindowController::runModal()
{
    QWidget* w = window();
    const int code = AppKitServices::modalRunner().runModal(w);
    // Closing hides the dialog but does not delete it; m_window still owns it, and m_settings
    // keeps the choices for the caller to read.
    w->close();
    return code == ModalResponse::OK ? 1 : 0;
}

void QLNewDocumentWindowController::createAction()
{
    if (hideMetricUnitsCheckbox())
        m_settings.fHideMetricUnits = hideMetricUnitsCheckbox()->isChecked();
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLNewDocumentWindowController::cancelAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
}

void QLNewDocumentWindowController::unitTypeChanged()
{
    NewDocumentSheetSettings& s = m_settings;
    const bool metric = unitTypePopUp()->currentIndex() == 1;
    showKind(metric);
    s.fIsMetric = metric;
    // Each kind starts from a fixed unit, 0 for metric and 1028 otherwise, and the places go back
    // to 2, so choices made under the other kind do not carry over.
    s.fUnits = metric ? 0 : 1028;
    s.fUnitType = UnitTypeForUnits(s.fUnits);
    s.fPlaces = 2;
    // Read before the table is switched below, because the index refers to the old table. The
    // ratio is what can be looked up in the new one.
    s.fScaleRatio = s.fScaleTable.GetScale(s.fScaleIndex);
    if (metric)
        s.fScaleTable.SetMetric();
    else
        s.fScaleTable.SetEnglish();
    int32_t index = s.fScaleTable.FindScale(s.fScaleRatio, true);
    // Table indexes run from 1 to GetCount(), so 0 or less, or anything above the count, is no
    // usable match. The scale then falls back to entry 6 for metric or 4 for English.
    if (index <= 0 || index > s.fScaleTable.GetCount())
        index = metric ? 6 : 4;
    s.fScaleIndex = int16_t(index);
    s.fResolution = GetUnitResolution(s.fUnits, false);
    // Sets the metric type for the menu update that follows; afterwards the type is derived again
    // from the unit that update returns.
    if (metric)
        s.fUnitType = 2;
    updateCustomScaleMenuItemForScaleTable(s.fScaleTable);
    s.fUnits = updateUnitsMenus(s.fUnitType, s.fUnits, s.fScaleTable, uint16_t(s.fScaleIndex),
        uint16_t(s.fPlaces), true, false);
    s.fUnitType = UnitTypeForUnits(s.fUnits);
    // The menu update may have returned another unit than the one passed in, so the resolution
    // worked out above is renewed.
    s.fResolution = GetUnitResolution(s.fUnits, false);
    updateCustomScaleFieldsForScaleTable(s.fScaleTable, uint16_t(s.fScaleIndex));
    // Read again from the new table, since the fallback index may stand for a different ratio than
    // the one carried over. The places menu depends on it.
    s.fScaleRatio = s.fScaleTable.GetScale(s.fScaleIndex);
    setPlacesPopUpItemsForUnits(s.fUnits, s.fScaleRatio.fD);
}

void QLNewDocumentWindowController::unitsChanged()
{
    NewDocumentSheetSettings& s = m_settings;
    QComboBox* units = visibleUnitsPopUp();
    // The unit code is the item's data, not its position in the menu. With no current item the
    // data is empty and converts to 0.
    s.fUnits = uint16_t(units->currentData().toInt());
    s.fUnitType = UnitTypeForUnits(s.fUnits);
    s.fResolution = GetUnitResolution(s.fUnits, false);
    s.fScaleRatio = s.fScaleTable.GetScale(s.fScaleIndex);
    setPlacesPopUpItemsForUnits(s.fUnits, s.fScaleRatio.fD);
}

void QLNewDocumentWindowController::placesChanged()
{
    // The menu position itself is the value stored, and an empty selection of -1 counts as 0.
    m_settings.fPlaces = int16_t(std::max(0, placesPopUp()->currentIndex()));
}

void QLNewDocumentWindowController::scaleChanged()
{
    NewDocumentSheetSettings& s = m_settings;
    QComboBox* menu = s.fIsMetric ? metricScalePopUp() : englishScalePopUp();
    // Menu rows count from 0 and table entries from 1, so the third row, index 2, is entry 3. No
    // selection, -1, is raised to 0 first and gives entry 1.
    s.fScaleIndex = int16_t(std::max(0, menu->currentIndex()) + 1);
    s.fUnits = updateUnitsMenus(s.fUnitType, s.fUnits, s.fScaleTable, uint16_t(s.fScaleIndex),
        uint16_t(s.fPlaces), false, false);
    s.fUnitType = UnitTypeForUnits(s.fUnits);
    s.fResolution = GetUnitResolution(s.fUnits, false);
    updateCustomScaleFieldsForScaleTable(s.fScaleTable, uint16_t(s.fScaleIndex));
    s.fScaleRatio = s.fScaleTable.GetScale(s.fScaleIndex);
    // Comes after the unit and the ratio are both settled, as the places offered depend on the two
    // together.
    setPlacesPopUpItemsForUnits(s.fUnits, s.fScaleRatio.fD);
}

void QLNewDocumentWindowController::customScaleApply()
{
    NewDocumentSheetSettings& s = m_settings;
    uint16_t index = 0;
    // When the scale is not accepted, nothing is stored here and the current index and ratio stay
    // in force. On success index holds the entry to select.
    if (!applyCustomScaleForScaleTable(s.fScaleTable, uint16_t(s.fScaleIndex), s.fUnits, &index))
        return;
    s.fScaleIndex = int16_t(index);
    s.fScaleRatio = s.fScaleTable.GetScale(s.fScaleIndex);
    s.fUnits = updateUnitsMenus(s.fUnitType, s.fUnits, s.fScaleTable, uint16_t(s.fScaleIndex),
        uint16_t(s.fPlaces), true, false);
    s.fUnitType = UnitTypeForUnits(s.fUnits);
}

void QLNewDocumentWindowController::toggleCustomScaleOptions(QAbstractButton* sender)
{
    // The button has already changed state when clicked arrives, so isChecked() is the state
    // wanted now. A null sender collapses the row.
    const bool expanded = sender && sender->isChecked();
    setCustomScaleOptionsExpanded(expanded, true);
    m_settings.fCustomScaleOptionsExpanded = expanded;
}

void QLNewDocumentWindowController::setCustomScaleOptionsExpanded(bool expanded, bool)
{
    // The second parameter is unnamed and has no effect, so the load and the toggle expand the row
    // in the same way.
    m_customScaleHeight = expanded ? kExpandedHeight : 0;
    // The whole row, title and colon with it: collapsed, nothing of it shows.
    setCustomScaleRowVisible(expanded);
}

void QLNewDocumentWindowController::runPageLayout()
{
    PageLayoutPanel panel(m_settings.fPrintInfo);
    // New drawings take their paper from here; the print scale is set per drawing.
    panel.setShowsScale(false);
    const int code = panel.runModal();
    pageLayoutDidEnd(code, panel.pageLayout());
}

void QLNewDocumentWindowController::pageLayoutDidEnd(int returnCode, const QPageLayout& layout)
{
    // A cancelled panel or an invalid layout leaves both the stored paper and the label unchanged.
    if (returnCode != ModalResponse::OK || !layout.isValid())
        return;
    m_settings.fPrintInfo = layout;
    // The layout is kept twice: as a QPageLayout for this dialog and in flattened form in the
    // shared new-document settings. The shared copy is written at once, without waiting for
    // Create.
    GetNewDocumentSettings().fSettings.fPageFormat = FlattenPageLayout(layout);
    if (m_paperSizeLabel)
        m_paperSizeLabel->setText(layout.pageSize().name());
}

void QLNewDocumentWindowController::colorUsageChanged(QComboBox* sender)
{
    // Turns the sender into the colour index by its position in the array; a null or unknown
    // pop-up is ignored.
    const auto it = std::find(m_colorPopUps.begin(), m_colorPopUps.end(), sender);
    if (!sender || it == m_colorPopUps.end())
        return;
    const int i = int(it - m_colorPopUps.begin());
    if (sender->currentIndex() != 0) {
        // Choosing Custom just sets the bit, so the colour now in the well becomes the custom one
        // until the user picks another.
        m_settings.fColorUsageMask |= uint16_t(1u << i);
        return;
    }
    // Back to Standard, the colour is loaded afresh and shown in the well, which drops the custom
    // one.
    m_settings.fColors[i] = LoadNewDocumentInterfaceColor(i);
    m_colorWells[size_t(i)]->setColor(ColorOf(m_settings.fColors[i]));
    // Clears this colour's bit and keeps the others: with i = 2, a mask of 5 (0101) becomes 1
    // (0001).
    m_settings.fColorUsageMask &= uint16_t(~(1u << i));
}

void QLNewDocumentWindowController::colorChanged(QLColorWell* sender)
{
    const auto it = std::find(m_colorWells.begin(), m_colorWells.end(), sender);
    if (!sender || it == m_colorWells.end())
        return;
    const int i = int(it - m_colorWells.begin());
    m_settings.fColors[i] = FromPlatformColor(sender->color());
    // Picking a colour in the well makes it custom, whatever the pop-up said before.
    m_settings.fColorUsageMask |= uint16_t(1u << i);
    // Brings the pop-up into line with the bit just set; colorUsageChanged() does not run for
    // this.
    m_colorPopUps[size_t(i)]->setCurrentIndex(1);
}

void RegisterNewDocumentDialog()
{
    // Each request creates a new controller, returned as a plain QObject, and nothing here keeps
    // hold of it.
    ControllerRegistry::shared().registerFactory(QStringLiteral("QLNewDocumentWindowController"),
        [] { return static_cast<QObject*>(new QLNewDocumentWindowController()); });
}
