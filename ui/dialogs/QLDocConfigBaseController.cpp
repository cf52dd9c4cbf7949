/*
 * Builds and keeps in step the controls for a document's units, decimal places and drawing scale.
 * makeUnitControls creates them, and the update methods then bring them into line with a unit code
 * and a CScaleTable that the caller passes in. Scale values count from 1 and match menu row plus
 * one, so a custom scale's row must be in the menus before its value is selected. Text typed into
 * the two custom scale fields is checked at each edit, and applyCustomScaleForScaleTable turns it
 * into a table entry and returns its scale value.
 */
#include "ui/dialogs/QLDocConfigBaseController.h"

#include "app/view/QLCDocument.h"
#include "ui/controls/QLCustomScalePopover.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kEnglishMenuPlain = 27; // 25 scales and two further items
constexpr int kMetricMenuPlain = 25; // 23 entries and two further items

const char* const kEnglishUnitNames[] = {"Decimal Inches", "Feet & Decimal Inches", "Decimal Feet",
    "Fractional Inches", "Feet & Fractional Inches"};
const char* const kMetricUnitNames[] = {"Millimeters", "Centimeters", "Decimeters", "Meters"};
const char* const kPlacesTitles[] = {"0", "0.0", "0.00", "0.000", "0.0000"};

QComboBox* MakePopUp(QWidget* parent, const char* name)
{
    auto* popUp = new QComboBox(parent);
    popUp->setObjectName(QString::fromLatin1(name));
    // setItemEnabled and isItemEnabled work only on a QStandardItemModel, so each menu is given
    // one explicitly.
    popUp->setModel(new QStandardItemModel(popUp));
    return popUp;
}

double FieldValue(const QLineEdit* field)
{
    // Text that is not a number reads as 0, as does a missing field.
    return field ? field->text().trimmed().toDouble() : 0;
}

int FieldInteger(const QLineEdit* field)
{
    const double value = FieldValue(field);
    // Values beyond int are held at its ends, since converting them would be undefined; fractions
    // are cut toward zero.
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483647.0)
        return -2147483647;
    return int(value);
}

} // namespace

uint16_t EnglishUnitCodeForItem(int item)
{
    // The high bits mark a code as English and also tell the two kinds apart: items 0 to 2 give
    // 0x4000 to 0x4002, items 3 and 4 give 0x403 and 0x404.
    return uint16_t(item < 3 ? (0x4000 | item) : (0x400 | item));
}

int UnitItemForCode(uint16_t code)
{
    // Clears both marker bits, 0x4000 and 0x400, which leaves the menu item: 0x403 gives 3. Metric
    // codes carry no marker and pass through unchanged.
    return code & 0xBBFF;
}

bool IsEnglishUnitCode(uint16_t code)
{
    return (code & 0x4400) != 0;
}

QLDocConfigBaseController::QLDocConfigBaseController() = default;
QLDocConfigBaseController::~QLDocConfigBaseController() = default;

bool QLDocConfigBaseController::isItemEnabled(const QComboBox* popUp, int index)
{
    auto* model = popUp ? qobject_cast<QStandardItemModel*>(popUp->model()) : nullptr;
    QStandardItem* item = model ? model->item(index) : nullptr;
    return item && item->isEnabled();
}

void QLDocConfigBaseController::setItemEnabled(QComboBox* popUp, int index, bool enabled)
{
    auto* model = popUp ? qobject_cast<QStandardItemModel*>(popUp->model()) : nullptr;
    if (QStandardItem* item = model ? model->item(index) : nullptr)
        item->setEnabled(enabled);
}

QColor QLDocConfigBaseController::fieldTextColor(const QLineEdit* field)
{
    return field ? field->palette().color(QPalette::Text) : QColor();
}

void QLDocConfigBaseController::setFieldTextColor(QLineEdit* field, const QColor& color)
{
    if (!field)
        return;
    // Changes a copy of the field's own palette, so the other colors and the other fields stay as
    // they are.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, color);
    field->setPalette(palette);
}

void QLDocConfigBaseController::fillScaleMenu(QComboBox* popUp, const ScaleList& list, bool metric)
{
    for (int32_t i = 1; i <= list.fCount; ++i) {
        const LongRatio r = list.fEntries[i - 1];
        // A placeholder entry becomes a separator, which still takes up a row. Without it every
        // later row would slip out of step with its scale value.
        if (r.fN == kPlaceholderScale.fN && r.fD == kPlaceholderScale.fD) {
            popUp->insertSeparator(popUp->count());
            continue;
        }
        QString title = metric ? MetricScaleName(i) : EnglishScaleName(i);
        // Scales without a name of their own are shown as a plain ratio such as 1:30.
        if (title.isEmpty())
            title = QStringLiteral("%1:%2").arg(r.fN).arg(r.fD);
        popUp->addItem(title, i);
    }
    popUp->insertSeparator(popUp->count());
    popUp->addItem(QStringLiteral("Custom Scale"));
    // The closing row cannot be chosen. A real custom scale gets its own row above the separator,
    // in updateCustomScaleMenuItemForScaleTable.
    setItemEnabled(popUp, popUp->count() - 1, false);
}

void QLDocConfigBaseController::setCustomScaleRowVisible(bool visible)
{
    if (m_unitForm && m_customScaleRow)
        m_unitForm->setRowVisible(m_customScaleRow, visible);
}

QWidget* QLDocConfigBaseController::makeUnitControls(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("unitControls"));
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);

    m_unitTypePopUp = MakePopUp(box, "unitTypePopUp");
    m_unitTypePopUp->addItem(QStringLiteral("English"));
    m_unitTypePopUp->addItem(QStringLiteral("Metric"));
    form->addRow(QStringLiteral("Units:"), m_unitTypePopUp);

    auto* unitsRow = new QHBoxLayout;
    m_englishUnitsPopUp = MakePopUp(box, "englishUnitsPopUp");
    for (int i = 0; i < 5; ++i)
        m_englishUnitsPopUp->addItem(
            QString::fromLatin1(kEnglishUnitNames[i]), int(EnglishUnitCodeForItem(i)));
    m_metricUnitsPopUp = MakePopUp(box, "metricUnitsPopUp");
    for (int i = 0; i < 4; ++i)
        m_metricUnitsPopUp->addItem(QString::fromLatin1(kMetricUnitNames[i]), i);
    unitsRow->addWidget(m_englishUnitsPopUp);
    unitsRow->addWidget(m_metricUnitsPopUp);
    form->addRow(QStringLiteral("Unit:"), unitsRow);

    m_hideMetricUnitsCheckbox = new QCheckBox(QStringLiteral("Hide metric units"), box);
    m_hideMetricUnitsCheckbox->setObjectName(QStringLiteral("hideMetricUnitsCheckbox"));
    form->addRow(QString(), m_hideMetricUnitsCheckbox);

    m_placesPopUp = MakePopUp(box, "placesPopUp");
    for (const char* title : kPlacesTitles)
        m_placesPopUp->addItem(QString::fromLatin1(title));
    form->addRow(QStringLiteral("Places:"), m_placesPopUp);

    auto* scaleRow = new QHBoxLayout;
    m_englishScalePopUp = MakePopUp(box, "englishScalePopUp");
    fillScaleMenu(m_englishScalePopUp, CScaleTable::EnglishList(), false);
    m_metricScalePopUp = MakePopUp(box, "metricScalePopUp");
    fillScaleMenu(m_metricScalePopUp, CScaleTable::MetricList(), true);
    scaleRow->addWidget(m_englishScalePopUp);
    scaleRow->addWidget(m_metricScalePopUp);
    form->addRow(QStringLiteral("Scale:"), scaleRow);

    auto* customScale = new QWidget(box);
    customScale->setObjectName(QStringLiteral("customScaleRow"));
    auto* customRow = new QHBoxLayout(customScale);
    customRow->setContentsMargins(0, 0, 0, 0);
    m_custScale1TextField = new QLineEdit(box);
    m_custScale1TextField->setObjectName(QStringLiteral("custScale1TextField"));
    m_custScale2TextField = new QLineEdit(box);
    m_custScale2TextField->setObjectName(QStringLiteral("custScale2TextField"));
    m_applyCustomScaleButton = new QPushButton(QStringLiteral("Apply"), box);
    m_applyCustomScaleButton->setObjectName(QStringLiteral("applyCustomScaleButton"));
    auto* info = new QPushButton(QStringLiteral("?"), box);
    info->setObjectName(QStringLiteral("scaleInfoButton"));
    m_scaleInfoButton = info;
    customRow->addWidget(m_custScale1TextField);
    customRow->addWidget(new QLabel(QStringLiteral(":"), box));
    customRow->addWidget(m_custScale2TextField);
    customRow->addWidget(m_applyCustomScaleButton);
    customRow->addWidget(info);
    form->addRow(QStringLiteral("Custom scale:"), customScale);
    m_unitForm = form;
    // The row is remembered by its widget, because setCustomScaleRowVisible hides it through the
    // form together with its label.
    m_customScaleRow = customScale;

    for (QLineEdit* field : {m_custScale1TextField.data(), m_custScale2TextField.data()}) {
        // textEdited reports only the user's typing, so the setText calls in this class do not
        // start a check.
        QObject::connect(field, &QLineEdit::textEdited, this,
            [this, field](const QString&) { controlTextDidChange(field); });
        QObject::connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
    }
    QObject::connect(info, &QPushButton::clicked, this, [this, info] { onScaleInfoButton(info); });

    // Remembers the normal text color before any field has been turned red, so that it can be
    // restored later.
    m_textColor = fieldTextColor(m_custScale1TextField);
    return box;
}

void QLDocConfigBaseController::setPlacesPopUpItemsForUnits(uint16_t units, int32_t scaleDenom)
{
    const int32_t d = scaleDenom;
    int n;
    // Compared first, so that a missing scale leaves all places available whatever the size of its
    // denominator.
    if (d == kMissingScale.fD)
        n = 6;
    else if (d > 4500)
        n = 2;
    else if (d > 1000)
        n = 3;
    else if (d > 200)
        n = 4;
    else if (d >= 17)
        n = 5;
    else
        n = 6;
    // Larger metric units need more decimals, so the unit's index is added. At a denominator of
    // 5000, millimeters keep n at 2 and meters raise it to 5.
    if (!IsEnglishUnitCode(units))
        n = std::min(n + int(units), 6);
    if (!m_placesPopUp)
        return;
    for (int i = 0; i < m_placesPopUp->count(); ++i)
        setItemEnabled(m_placesPopUp, i, i == 0 || i + 1 < n);
    const int selected = std::max(0, m_placesPopUp->currentIndex());
    // A selection beyond the last enabled item moves down to it, and having no selection counts as
    // item 0.
    m_placesPopUp->setCurrentIndex(std::min(selected, n - 2));
}

uint16_t QLDocConfigBaseController::updateUnitsMenus(int unitType, uint16_t unitVal,
    const CScaleTable& table, uint16_t scaleValue, uint16_t placesValue, bool reset,
    bool firstDisplay)
{
    int english;
    // A reset to English other than at first display starts at item 4, feet and fractional inches,
    // and ignores the unit passed in. At first display the item comes from unitVal, and without a
    // reset from the menu.
    if (reset && unitType != 2 && !firstDisplay) {
        english = 4;
    } else if (unitType == 2) {
        const int metric = reset ? UnitItemForCode(unitVal)
                                 : (m_metricUnitsPopUp ? m_metricUnitsPopUp->currentIndex() : 0);
        if (m_unitTypePopUp)
            m_unitTypePopUp->setCurrentIndex(1);
        if (m_metricUnitsPopUp)
            m_metricUnitsPopUp->setCurrentIndex(metric);
        // Rows count from 0 and scale values from 1. With a custom scale, its row must have been
        // inserted already, or this would select the separator.
        if (m_metricScalePopUp)
            m_metricScalePopUp->setCurrentIndex(int(scaleValue) - 1);
        if (m_placesPopUp)
            m_placesPopUp->setCurrentIndex(placesValue);
        // Metric ends here with the bare index as its code; the English menus are left untouched.
        return uint16_t(metric);
    } else {
        english = reset ? UnitItemForCode(unitVal)
                        : (m_englishUnitsPopUp ? m_englishUnitsPopUp->currentIndex() : 0);
    }
    english = std::clamp(english, 0, 4);
    uint16_t code = EnglishUnitCodeForItem(english);

    const LongRatio scale = table.GetScale(scaleValue);
    // A zero denominator gives ratio 0, which counts as a small scale and keeps the fractional
    // units available.
    const float ratio = scale.fD != 0 ? float(scale.fN) / float(scale.fD) : 0.0f;
    // From about 10:1 upward the fractional units are turned off. A document in 0x404 at 10:1
    // therefore falls back to decimal inches, 0x4000.
    const bool fractionalOff = IsEnglishUnitCode(unitVal) && ratio >= 9.99999f;
    setItemEnabled(m_englishUnitsPopUp, 3, !fractionalOff);
    setItemEnabled(m_englishUnitsPopUp, 4, !fractionalOff);
    if (fractionalOff && english >= 2) {
        english = 0;
        code = 0x4000;
    }
    if (m_unitTypePopUp)
        m_unitTypePopUp->setCurrentIndex(0);
    if (m_englishUnitsPopUp)
        m_englishUnitsPopUp->setCurrentIndex(UnitItemForCode(code));
    if (m_englishScalePopUp)
        m_englishScalePopUp->setCurrentIndex(int(scaleValue) - 1);
    if (m_placesPopUp)
        m_placesPopUp->setCurrentIndex(placesValue);
    // The caller must take over this code, since it can differ from the unitVal it passed in.
    return code;
}

void QLDocConfigBaseController::updateCustomScaleMenuItemForScaleTable(const CScaleTable& table)
{
    if (!m_metricScalePopUp || !m_englishScalePopUp)
        return;
    const int m = m_metricScalePopUp->count();
    const int e = m_englishScalePopUp->count();
    // Two rows follow the scales, a separator and the disabled entry, so a new row goes in at
    // count - 2: 25 in the English menu, just after its 25 scales.
    int metricPlace = kMetricMenuPlain - 2;
    int englishPlace = kEnglishMenuPlain - 2;
    // A count other than the plain one means that a custom row is present, third from the end: row
    // 25 of 28 in the English menu. Both menus gain and lose the row together, so one test serves
    // for both.
    if (m != kMetricMenuPlain || e != kEnglishMenuPlain) {
        metricPlace = m - 3;
        englishPlace = e - 3;
        m_metricScalePopUp->removeItem(metricPlace);
        m_englishScalePopUp->removeItem(englishPlace);
    }
    if (!table.HasCustomScale())
        return;
    const LongRatio custom = table.GetCustomScale();
    const QString title = QStringLiteral("%1 : %2 (custom)").arg(custom.fN).arg(custom.fD);
    // The row's data is one past the built-in list, 26 in the English menu, which again is its row
    // plus one.
    m_metricScalePopUp->insertItem(metricPlace, title, CScaleTable::MetricList().fCount + 1);
    m_englishScalePopUp->insertItem(englishPlace, title, CScaleTable::EnglishList().fCount + 1);
}

void QLDocConfigBaseController::updateCustomScaleFieldsForScaleTable(
    const CScaleTable& table, uint16_t scaleValue)
{
    const LongRatio scale = table.GetScale(scaleValue);
    if (m_custScale1TextField)
        m_custScale1TextField->setText(QString::number(scale.fN));
    if (m_custScale2TextField)
        m_custScale2TextField->setText(QString::number(scale.fD));
}

bool QLDocConfigBaseController::applyCustomScaleForScaleTable(
    CScaleTable& table, uint16_t scaleValue, uint16_t unitValue, uint16_t* newScaleValue)
{
    int32_t n = FieldInteger(m_custScale1TextField);
    int32_t d = FieldInteger(m_custScale2TextField);
    // Empty, unreadable, zero and negative terms end here, with the table, the menus and
    // newScaleValue unchanged.
    if (n < 1 || d < 1)
        return false;
    // Reduces the ratio, so 2:96 is looked up and stored as 1:48.
    const int32_t divisor = GreatestCommonDivisor32(n, d);
    n /= divisor;
    d /= divisor;
    const LongRatio current = table.GetScale(scaleValue);
    // Cross-multiplying finds an equal ratio without division, even if the current one is not
    // reduced. The 64-bit products are needed because two large 32-bit terms would overflow. False
    // here means that there is nothing to change.
    if (int64_t(d) * current.fN == int64_t(n) * current.fD)
        return false;
    const LongRatio ratio {n, d};
    LongRatio found {0, 0};
    // A ratio that the built-in list of the table's type already has needs no custom entry, so an
    // earlier custom scale is dropped instead of replaced.
    const bool listed = table.GetTableType() == CScaleTable::kMetricTable
        ? CScaleTable::FindMetricScale(ratio, &found, false) != 0
        : CScaleTable::FindEnglishScale(ratio, &found, false) != 0;
    if (listed)
        table.ClearCustomScale();
    else
        table.SetCustomScale(ratio);
    // The search has to follow the change to the table, since a new custom ratio can only be found
    // once it is stored.
    const int32_t index = table.FindScale(ratio, false);
    if (newScaleValue)
        *newScaleValue = uint16_t(index);
    // The scale menus get their rows here, but selecting the row for the new value is left to the
    // caller.
    updateCustomScaleMenuItemForScaleTable(table);
    setPlacesPopUpItemsForUnits(unitValue, d);
    // Shows the reduced terms in place of what was typed.
    if (m_custScale1TextField)
        m_custScale1TextField->setText(QString::number(n));
    if (m_custScale2TextField)
        m_custScale2TextField->setText(QString::number(d));
    return true;
}

void QLDocConfigBaseController::controlTextDidChange(QLineEdit* field)
{
    if (!field || (field != m_custScale1TextField && field != m_custScale2TextField))
        return;
    // Each edit starts from the normal state, so a corrected value loses its red color and Apply
    // comes back.
    setFieldTextColor(field, m_textColor);
    if (m_applyCustomScaleButton)
        m_applyCustomScaleButton->setEnabled(true);
    const double value = FieldValue(field);
    bool bad;
    if (field == m_custScale1TextField)
        bad = value < 0 || value > 1000;
    else
        bad = value < 0 || value > double(FieldInteger(m_custScale1TextField)) * 100000.0;
    if (bad) {
        setFieldTextColor(field, QColor(Qt::red));
        if (m_applyCustomScaleButton)
            m_applyCustomScaleButton->setEnabled(false);
    }
}

void QLDocConfigBaseController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!field || (field != m_custScale1TextField && field != m_custScale2TextField))
        return;
    const double value = FieldValue(field);
    if (field == m_custScale1TextField) {
        if (value < 0 || value > 1000) {
            if (FieldInteger(field) > 1000)
                field->setText(QStringLiteral("1000"));
            if (m_applyCustomScaleButton)
                m_applyCustomScaleButton->setEnabled(true);
        }
    } else {
        // Worked out in 64 bits, because a first term above 21474 times 100000 would overflow an
        // int.
        const int64_t limit = int64_t(FieldInteger(m_custScale1TextField)) * 100000;
        if (value < 0 || value > double(limit)) {
            // A negative second term gets the limit as well: with 1 in the first field, -3 becomes
            // 100000.
            field->setText(QString::number(limit));
            if (m_applyCustomScaleButton)
                m_applyCustomScaleButton->setEnabled(true);
        }
    }
    setFieldTextColor(field, m_textColor);
}

void QLDocConfigBaseController::onScaleInfoButton(QWidget* sender)
{
    // A new popover is made at each press, using the button's top-level window, or none when there
    // is no sender.
    auto* popover = new QLCustomScalePopover(sender ? sender->window() : nullptr);
    popover->showRelativeTo(sender);
}
