#pragma once

#include "engine/document/CScaleTable.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>

// Unit items and codes: English item p is 0x4000 | p below 3, else 0x400 | p; metric items are
// the codes themselves. A code gives its item with bits 0x4000 and 0x400 cleared.
uint16_t EnglishUnitCodeForItem(int item);
int UnitItemForCode(uint16_t code);
bool IsEnglishUnitCode(uint16_t code);

// The unit, places and scale controls that the new-document and document set-up sheets share.
// It holds no drawing state: the subclass passes its table, unit, scale and places in and
// stores what comes back.
class QLDocConfigBaseController : public QObject {
public:
    QLDocConfigBaseController();
    ~QLDocConfigBaseController() override;

    // Makes the shared controls as children of parent (objectNames are the outlet names) and
    // captures the normal text colour of the custom-scale fields.
    QWidget* makeUnitControls(QWidget* parent);

    void setPlacesPopUpItemsForUnits(uint16_t units, int32_t scaleDenom);
    uint16_t updateUnitsMenus(int unitType, uint16_t unitVal, const CScaleTable& table,
        uint16_t scaleValue, uint16_t placesValue, bool reset, bool firstDisplay);
    void updateCustomScaleMenuItemForScaleTable(const CScaleTable& table);
    void updateCustomScaleFieldsForScaleTable(const CScaleTable& table, uint16_t scaleValue);
    // True only when the table's scale changed; newScaleValue then holds the new index.
    bool applyCustomScaleForScaleTable(
        CScaleTable& table, uint16_t scaleValue, uint16_t unitValue, uint16_t* newScaleValue);

    // The custom-scale fields' checks while typing and when editing ends.
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);
    void onScaleInfoButton(QWidget* sender);

    QComboBox* unitTypePopUp() const { return m_unitTypePopUp; }
    QComboBox* englishUnitsPopUp() const { return m_englishUnitsPopUp; }
    QComboBox* metricUnitsPopUp() const { return m_metricUnitsPopUp; }
    QCheckBox* hideMetricUnitsCheckbox() const { return m_hideMetricUnitsCheckbox; }
    QComboBox* placesPopUp() const { return m_placesPopUp; }
    QComboBox* englishScalePopUp() const { return m_englishScalePopUp; }
    QComboBox* metricScalePopUp() const { return m_metricScalePopUp; }
    QLineEdit* custScale1TextField() const { return m_custScale1TextField; }
    QLineEdit* custScale2TextField() const { return m_custScale2TextField; }
    QPushButton* applyCustomScaleButton() const { return m_applyCustomScaleButton; }
    // The form that holds the shared controls; a sheet adds its own rows to it, so that all
    // its titles stand in one column.
    QFormLayout* unitForm() const { return m_unitForm; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }

    // Whether item index of a pop-up can be chosen.
    static bool isItemEnabled(const QComboBox* popUp, int index);
    static void setItemEnabled(QComboBox* popUp, int index, bool enabled);
    static QColor fieldTextColor(const QLineEdit* field);
    static void setFieldTextColor(QLineEdit* field, const QColor& color);

protected:
    // Shows or hides the custom-scale row, its title with it.
    void setCustomScaleRowVisible(bool visible);

    QPointer<QFormLayout> m_unitForm;
    QPointer<QWidget> m_customScaleRow;
    QPointer<QComboBox> m_unitTypePopUp;
    QPointer<QComboBox> m_englishUnitsPopUp;
    QPointer<QComboBox> m_metricUnitsPopUp;
    QPointer<QCheckBox> m_hideMetricUnitsCheckbox;
    QPointer<QComboBox> m_placesPopUp;
    QPointer<QComboBox> m_englishScalePopUp;
    QPointer<QComboBox> m_metricScalePopUp;
    QPointer<QLineEdit> m_custScale1TextField;
    QPointer<QLineEdit> m_custScale2TextField;
    QPointer<QPushButton> m_applyCustomScaleButton;
    QPointer<QWidget> m_scaleInfoButton;
    QColor m_textColor;

private:
    static void fillScaleMenu(QComboBox* popUp, const ScaleList& list, bool metric);
};
