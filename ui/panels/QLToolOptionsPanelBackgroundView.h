#pragma once

#include "ui/controls/QLColoredView.h"

#include <QString>

// The background of the tool-options bar: a click on its empty part goes nowhere.
class QLToolOptionsPanelBackgroundView : public QLColoredView {
    Q_OBJECT

public:
    // The name the document window makes its tool-options bar under.
    static inline const QString kIdentifier = QStringLiteral("QLToolOptionsPanelBackgroundView");

    using QLColoredView::QLColoredView;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Registers the bar's background under its identifier.
void RegisterToolOptionsBackground();
