#pragma once

#include "ui/controls/QLColoredView.h"

// The background of the tool-options bar: a click on its empty part goes nowhere.
class QLToolOptionsPanelBackgroundView : public QLColoredView {
    Q_OBJECT

public:
    using QLColoredView::QLColoredView;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
