#pragma once

#include <QColor>
#include <QWidget>

// Fills its bounds with a settable colour; without one it fills nothing. Setting the colour
// does not by itself repaint.
class QLColoredView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_color;
};
