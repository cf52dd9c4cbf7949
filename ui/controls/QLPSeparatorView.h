#pragma once

#include <QColor>
#include <QWidget>

// Fills its bounds with a settable colour that starts as the named colour "darkSeparator"
// and, until set, follows the appearance. Setting the colour does not by itself repaint.
class QLPSeparatorView : public QWidget {
    Q_OBJECT

public:
    explicit QLPSeparatorView(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_color;
    bool m_named = true;
};
