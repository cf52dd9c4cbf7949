#pragma once

#include <QWidget>

// A dark grey rounded panel with a black inner area.
class ColoredView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
