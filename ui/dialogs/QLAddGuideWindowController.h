#pragma once

#include "app/view/DocumentDialogs.h"
#include "ui/controls/QLLengthFormatter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include <memory>
#include <optional>

// The sheet that adds a horizontal or vertical guide at a typed distance from the ruler origin,
// in the document's units. Adding makes no undo record; the guide manager shows the guides.
class QLAddGuideWindowController : public QLFrameDialog {
public:
    QLAddGuideWindowController();
    ~QLAddGuideWindowController() override;

    void createWindowControllerWith(StdFrame* frame) override;
    QWidget* window() override;
    StdFrame* frame() const { return m_frame; }

    bool isVertical() const { return m_vertical; }
    QVariant location() const { return m_location; }

    void radioButtonIsPressed(QRadioButton* sender);
    // The formatter's report of a newly parsed value; always accepted.
    bool formatterIsValidLength(const QVariant& value);
    void validateErrorMessageWithLocation(std::optional<double> location);
    void addGuide();
    void cancel();

    // Frame coordinates to document units and back; none when the scale, the unit resolution
    // or the zoom is zero.
    std::optional<double> coord2DocUnits(float x) const;
    std::optional<float> docUnits2Coord(double x) const;
    float guideLocationInUserCoord(float position, bool vertical) const;
    double defUnits() const;

    QLineEdit* locationTextFiled() const { return m_field; }
    QLabel* errorMessageLabel() const { return m_error; }
    QRadioButton* horizontalRadio() const { return m_horizontal; }
    QRadioButton* verticalRadio() const { return m_verticalRadio; }
    QLabel* xAxis() const { return m_xAxis; }
    QLabel* yAxis() const { return m_yAxis; }
    QPushButton* addButton() const { return m_add; }

private:
    Layer* activeLayer() const;
    // The field's value as a plain number.
    static std::optional<double> PlainNumber(const QVariant& value);

    StdFrame* m_frame = nullptr;
    bool m_vertical = false;
    QVariant m_location;
    QLLengthFormatter m_formatter;
    std::unique_ptr<QWidget> m_window;
    QPointer<QLineEdit> m_field;
    QPointer<QLabel> m_error;
    QPointer<QRadioButton> m_horizontal;
    QPointer<QRadioButton> m_verticalRadio;
    QPointer<QLabel> m_xAxis;
    QPointer<QLabel> m_yAxis;
    QPointer<QPushButton> m_add;
};

void RegisterAddGuideDialog();
