#pragma once

#include "engine/dimensions/DimStd.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

// The modal window that edits the ten values of one dimension standard, with a button that
// alternates between the user's values and the standard ones.
class QLDimensionStandardWindowController : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLDimensionStandardWindowController");
    static inline constexpr int kFieldCount = 10;

    static std::unique_ptr<QLDimensionStandardWindowController> createDimStandardWindowController();

    void setupStandard(const DimStd& current, const DimStd& standard);
    // 1 after OK, 0 after Cancel.
    int startModal();
    DimStd dimensionStandard() const { return m_currentDimStd; }
    DimStd defaultDimStd() const { return m_defaultDimStd; }
    DimStd storeDimStd() const { return m_storeDimStd; }

    void actionOK();
    void actionCancel();
    void actionRevert();
    void controlTextDidEndEditing(QLineEdit* field);

    QWidget* window();
    // Field 1 to 10.
    QLineEdit* editField(int number) const { return m_fields[size_t(number - 1)]; }
    QPushButton* revertButton() const { return m_fRevertButton; }
    QLabel* curStandardLabel() const { return m_fCurStandardLabel; }
    QLabel* unitsLabel() const { return m_fUnitsLabel; }

    // The largest length of the standard's unit system: 100 mm or 4 inches.
    static double lengthLimit(const DimStd& standard);

private:
    void initializeContent();
    void fillDimStdValues(const DimStd& values);
    void updateRevertButton();
    void applyLengthLimits(int first, int last);
    void applyScaleLimit(QLineEdit* field);
    DimStd recordFromFields() const;

    DimStd m_defaultDimStd;
    DimStd m_currentDimStd;
    DimStd m_storeDimStd;
    std::unique_ptr<QWidget> m_window;
    std::array<QPointer<QLineEdit>, kFieldCount> m_fields;
    QPointer<QLabel> m_fCurStandardLabel;
    QPointer<QLabel> m_fUnitsLabel;
    QPointer<QPushButton> m_fRevertButton;
};

void RegisterDimensionStandardDialog();
