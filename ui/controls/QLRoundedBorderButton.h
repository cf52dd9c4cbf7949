#pragma once

#include "ui/controls/QLPLayerButton.h"

// An on/off button with a rounded border that shows blue only while on.
class QLRoundedBorderButton : public QLPLayerButton {
    Q_OBJECT

public:
    explicit QLRoundedBorderButton(QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

    static QColor onBorderColor() { return QColor(48, 105, 220); }

private:
    void updateBorderColor();
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
};
