#pragma once

#include "ui/controls/QLPSegmentedButton.h"

#include <QColor>

// A segmented button whose on state is an accent-coloured background; its image and title
// are tinted for the appearance.
class QLPSegmentedSelectedBackgroundButton : public QLPSegmentedButton {
    Q_OBJECT

public:
    using QLPSegmentedButton::QLPSegmentedButton;

    void awakeFromNib() override;

    QColor tint() const { return m_tint; }
    // Invalid when clear.
    QColor backgroundColor() const { return m_background; }

protected:
    void updateStateAppearance() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPlainTint();

    QColor m_tint {Qt::black};
    QColor m_background;
};
