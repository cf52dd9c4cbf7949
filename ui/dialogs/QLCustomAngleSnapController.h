#pragma once

#include "app/view/DocumentDialogs.h"
#include "ui/controls/QLAngleFormatter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <cstdint>
#include <memory>

// The sheet that sets the angle snap: n steps a full turn, typed as the angle 360 / n or
// stepped through the angles that show differently.
class QLCustomAngleSnapController : public QLCustomAngleSnapDialog {
public:
    static constexpr int kStepperMinimum = 1;
    static constexpr int kStepperMaximum = 32767;

    QLCustomAngleSnapController();
    ~QLCustomAngleSnapController() override;

    // angleUnit is decoded: 0 degrees, -1, -2 with minutes and seconds, n > 0 units a turn.
    void initWith(int16_t angleSnap, int16_t angleUnit, int16_t anglePlaces) override;
    std::optional<int16_t> angleSnap() const override { return m_angleSnap; }
    QWidget* window() override;
    static QString windowNibName() { return QStringLiteral("QLCustomAngleSnapController"); }

    const QLAngleFormatter& angleFormatter() const { return m_formatter; }
    void controlTextDidChange();
    void stepAction();
    void okAction();
    void cancelAction();

    QLineEdit* angleSnapField() const { return m_field; }
    QLabel* angleSnapDescriptionField() const { return m_description; }
    QSpinBox* angleSnapStepper() const { return m_stepper; }
    QPushButton* okButton() const { return m_ok; }

private:
    QString angleText(int n) const;
    void setStepper(int n);

    int16_t m_angleSnap = 8;
    QLAngleFormatter m_formatter;
    bool m_settingStepper = false;
    std::unique_ptr<QWidget> m_window;
    QPointer<QLineEdit> m_field;
    QPointer<QLabel> m_description;
    QPointer<QSpinBox> m_stepper;
    QPointer<QPushButton> m_ok;
};

void RegisterCustomAngleSnapDialog();
