#pragma once

#include <QWidget>

// A flipped view: content laid out in it starts at the top.
class QLPScrollTopContentView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    bool isFlipped() const { return true; }
};
