#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

// A button that shows a colour and lets the user pick another.
class QLColorWell : public QPushButton {
public:
    explicit QLColorWell(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // Shows the colour; the action is not called.
    void setColor(const QColor& color);
    // Called after the user picked a colour.
    void setAction(std::function<void(QLColorWell*)> action) { m_action = std::move(action); }
    // As if the user picked color.
    void pick(const QColor& color);

    // White at 20 % in a dark appearance, black at 20 % in a light one.
    QColor borderColor() const { return m_borderColor; }
    static constexpr double kCornerRadius = 4;
    static constexpr double kBorderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateBorderColor();

    void choose();

    QColor m_color {Qt::white};
    QColor m_borderColor;
    std::function<void(QLColorWell*)> m_action;
};
