#pragma once

#include "app/view/DocumentDialogs.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CScaleTable.h"
#include "engine/undo/DocConfigUndoInfo.h"
#include "ui/dialogs/QLDocConfigBaseController.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <memory>

class Layer;

// The document set-up sheet: units, places, scale, angle units and dimension standards of an
// open drawing, changed through one undo record after the layers were checked against the
// largest drawing.
class QLDocConfigWindowController : public QLFrameDialog {
public:
    QLDocConfigWindowController();
    ~QLDocConfigWindowController() override;

    void createWindowControllerWith(StdFrame* frame) override;
    QWidget* window() override;

    bool isMetricUnits_dc() const;

    void unitPopupChanged();
    void unitsChanged();
    void scaleChanged();
    void customScaleApply();
    void changeAngular();
    void doDimensionStandard();
    void okDCAction();
    void cancelAction();
    void updateDependentItems(int unitType);
    void userUnitsTextDidChange();
    void userUnitsTextDidEndEditing();

    bool okToChangeUnits(LongRatio scale, int16_t resolution);
    bool okToChangeScale(LongRatio scale, int16_t resolution);
    bool legalLayerSize(Layer* layer, LongRatio scale, int16_t resolution, int32_t* pages);
    // Pages across (high half) and down (low half) at the scale, or -1 beyond the largest
    // drawing.
    int32_t vmCalcViewPages(Layer* layer, LongRatio scale, int16_t resolution);
    void presentAlert(const QString& message, const QString& explanation);

    // The whole integer value of the user angle unit text, clamped to 1...30000.
    static int16_t ClampedUserAngleUnits(const QString& text);

    StdFrame* frame() const { return m_frame; }
    ControlPB cpb() const { return m_cpb; }
    DocUnits defEnglish() const { return m_defEnglish; }
    DocUnits defMetric() const { return m_defMetric; }
    const CScaleTable& newScaleTable() const { return m_newScaleTable; }
    CScaleTable oldScaleTable() const { return m_oldScaleTable; }
    LongRatio scaleRatio() const { return m_scaleRatio; }
    int unitType() const { return m_unitType; }
    QColor origBGColor() const { return m_origBGColor; }
    // The code the sheet ended with, -1 while open.
    int returnCode() const { return m_returnCode; }

    QLDocConfigBaseController& controls() { return m_controls; }
    QComboBox* angularPopup() const { return m_angularPopup; }
    QLineEdit* userUnitsField() const { return m_userUnitsField; }
    QLabel* userUnitsFieldLabel() const { return m_userUnitsFieldLabel; }
    QComboBox* unitsPlacesPopup() const { return m_unitsPlacesPopup; }
    QLabel* dimStandardStatusLabel() const { return m_dimStandardStatusLabel; }
    QPushButton* okButton() const { return m_okButton; }

private:
    void initializeContent();
    void applyPlacesRule();
    void endSheet(int code);

    QLDocConfigBaseController m_controls;
    std::unique_ptr<QWidget> m_window;
    QPointer<QComboBox> m_angularPopup;
    QPointer<QLineEdit> m_userUnitsField;
    QPointer<QLabel> m_userUnitsFieldLabel;
    QPointer<QComboBox> m_unitsPlacesPopup;
    QPointer<QLabel> m_dimStandardStatusLabel;
    QPointer<QPushButton> m_okButton;
    StdFrame* m_frame = nullptr; // not owned
    ControlPB m_cpb;
    DocUnits m_defEnglish;
    DocUnits m_defMetric;
    CScaleTable m_newScaleTable;
    CScaleTable m_oldScaleTable;
    LongRatio m_scaleRatio {1, 1};
    int m_unitType = 0;
    QColor m_origBGColor;
    int m_returnCode = -1;
};

void RegisterDocConfigDialog();
