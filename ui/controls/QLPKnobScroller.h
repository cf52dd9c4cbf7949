#pragma once

#include <QScrollBar>

// A scroll bar that draws its knob but no slot.
class QLPKnobScroller : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};
