#pragma once

#include "app/tools/editing/QLRotateTool.h"
#include "app/view/DocumentDialogs.h"
#include "ui/controls/Formatter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <memory>

// The sheet that turns the active layer's selection by a typed angle, clockwise or not, about
// each shape's centre, its datum or a reference point (handed to the rotate-about-a-point
// tool). With one shape selected the entry is the shape's new angle.
class QLRotationWindowController : public QLRotationDialog {
public:
    QLRotationWindowController();
    ~QLRotationWindowController() override;

    void createWindowControllerWith(StdFrame* frame) override;
    QWidget* window() override;
    RotSettings getRotSetting() const override;
    bool choseReferencePoint() const override { return m_choseReferencePoint; }

    StdFrame* frame() const { return m_frame; }
    RotSketcherBlock& block() { return *m_block; }
    const RotSketcherBlock& block() const { return *m_block; }

    void initializeContent();
    void clockCheckbox();
    void radioButtonChange(QRadioButton* sender);
    void getRotAngles();
    void okAction();
    void cancelAction();

    QLineEdit* fAngleDegrees() const { return m_degrees; }
    QLineEdit* fAngleMinutes() const { return m_minutes; }
    QLineEdit* fAngleSeconds() const { return m_seconds; }
    QCheckBox* fClockCheckbox() const { return m_clock; }
    QRadioButton* fCenter() const { return m_center; }
    QRadioButton* fDatum() const { return m_datum; }
    QRadioButton* fRefPoint() const { return m_refPoint; }

private:
    Layer* activeLayer() const;
    int angleUnit() const;
    int anglePlaces() const;

    StdFrame* m_frame = nullptr;
    std::unique_ptr<RotSketcherBlock> m_block;
    bool m_choseReferencePoint = false;
    NumberFormatter m_degreesFormatter;
    std::unique_ptr<QWidget> m_window;
    QPointer<QLineEdit> m_degrees;
    QPointer<QLineEdit> m_minutes;
    QPointer<QLabel> m_minutesSymbol;
    QPointer<QLineEdit> m_seconds;
    QPointer<QLabel> m_secondsSymbol;
    QPointer<QCheckBox> m_clock;
    QPointer<QRadioButton> m_center;
    QPointer<QRadioButton> m_datum;
    QPointer<QRadioButton> m_refPoint;
    QPointer<QLabel> m_rotateDirection;
};

void RegisterRotationDialog();
