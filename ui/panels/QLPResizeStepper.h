#pragma once

#include <QWidget>

class QToolButton;

// A pair of arrow buttons that step a value by an increment within bounds; the panel that
// owns it holds the value and is told each step.
class QLPResizeStepper : public QWidget {
    Q_OBJECT

public:
    explicit QLPResizeStepper(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    double minValue() const { return m_minimum; }
    double maxValue() const { return m_maximum; }
    void setBounds(double minimum, double maximum);

    // The value one step up (+1) or down (-1) from the value, kept within the bounds.
    double steppedValue(double value, int direction) const;

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

Q_SIGNALS:
    void stepped(int direction);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_tag = 0;
    double m_increment = 1;
    double m_minimum = -1e9;
    double m_maximum = 1e9;
};
