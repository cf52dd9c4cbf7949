#pragma once

#include "ui/controls/QLAngleFormatter.h"
#include "ui/dialogs/DimensionFormatParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The standard and the customised format of one dimension kind.
struct DimensionElement {
    DimensionFormatParams defaultParams;
    DimensionFormatParams currentParams;
    bool showDefaults = false; // the standard set is on screen
};

// The sheet that edits the format of linear (0), radius or diameter (1) and angular (2)
// dimensions; for each kind one button switches between its standard and customised sets.
// The opener fills paramsInfo with one element per kind and reads it back after 1.
class QLPDimensionFormatWindowController : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLPDimensionFormatWindowController");
    static constexpr int kKindCount = 3;

    QLPDimensionFormatWindowController();
    ~QLPDimensionFormatWindowController() override;

    std::vector<DimensionElement>& paramsInfo() { return m_paramsInfo; }
    const std::vector<DimensionElement>& paramsInfo() const { return m_paramsInfo; }
    int initialDimType() const { return m_initialDimType; }
    // Read when the window loads.
    void setInitialDimType(int type) { m_initialDimType = type; }
    QLAngleFormatter& angleFormatter() { return m_angleFormatter; }

    // Made and filled on first use.
    QWidget* window();
    // Runs the window as a sheet on the parent; the completion gets 1 (OK) or 0.
    void beginSheet(QWidget* parent, std::function<void(int)> completion);

    void dimensionTypeAction();
    void textDisplayAction();
    void leaderAction();
    void rdSymbolAction();
    void toleranceAction();
    void textCenteredAction();
    void textFramedAction();
    void witnessLinesAction();
    void arrowsInsideAction();
    void revertAction();
    void OKAction();
    void cancelAction();
    void controlTextDidEndEditing(QLineEdit* field);
    // A tolerance text that does not read: the stored value comes back, with a beep.
    void didFailToFormatString(QLineEdit* field);

    // The selected kind, or -1 before the window loads.
    int selectedDimType() const;
    // The set on screen for the selected kind; none without an element for it.
    const DimensionFormatParams* shownParams() const;

    QComboBox* dimensionType() const { return m_dimensionType; }
    QComboBox* textDisplay() const { return m_textDisplay; }
    QComboBox* leader() const { return m_leader; }
    QComboBox* rdSymbol() const { return m_rdSymbol; }
    QComboBox* tolerance() const { return m_tolerance; }
    QCheckBox* textCentered() const { return m_textCentered; }
    QCheckBox* textFramed() const { return m_textFramed; }
    QCheckBox* witnessLines() const { return m_witnessLines; }
    QCheckBox* arrowsInside() const { return m_arrowsInside; }
    QLineEdit* tolerance1() const { return m_tolerance1; }
    QLineEdit* tolerance2() const { return m_tolerance2; }
    QLabel* textDisplayLabel() const { return m_textDisplayLabel; }
    QLabel* leaderLabel() const { return m_leaderLabel; }
    QLabel* rdLabel() const { return m_rdLabel; }
    QPushButton* revertButton() const { return m_revertButton; }

private:
    void windowDidLoad();
    DimensionElement* selectedElement();
    const DimensionElement* selectedElement() const;
    void fillControls();
    void updateEnabling();
    void updateRevertButton();
    // Starts an edit from the values on screen: a shown standard set becomes the customised one.
    DimensionFormatParams* beginEdit();
    QString toleranceText(const QString& stored) const;
    bool readTolerance(const QLineEdit* field, float* value) const;

    std::vector<DimensionElement> m_paramsInfo;
    int m_initialDimType = 0;
    QString m_revertStandardTitle;
    QString m_revertCustomizedTitle;
    QLAngleFormatter m_angleFormatter;
    std::unique_ptr<QWidget> m_window;
    bool m_filling = false;
    QPointer<QComboBox> m_dimensionType;
    QPointer<QComboBox> m_textDisplay;
    QPointer<QComboBox> m_leader;
    QPointer<QComboBox> m_rdSymbol;
    QPointer<QComboBox> m_tolerance;
    QPointer<QCheckBox> m_textCentered;
    QPointer<QCheckBox> m_textFramed;
    QPointer<QCheckBox> m_witnessLines;
    QPointer<QCheckBox> m_arrowsInside;
    QPointer<QLineEdit> m_tolerance1;
    QPointer<QLineEdit> m_tolerance2;
    QPointer<QLabel> m_textDisplayLabel;
    QPointer<QLabel> m_leaderLabel;
    QPointer<QLabel> m_rdLabel;
    QPointer<QPushButton> m_revertButton;
};

void RegisterDimensionFormatDialog();
