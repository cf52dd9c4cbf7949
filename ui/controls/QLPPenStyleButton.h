#pragma once

#include "ui/controls/QLPLayerButton.h"

// An on/off button of the pen attributes: a rounded border, accent-coloured with the image
// while on; dimmed while disabled.
class QLPPenStyleButton : public QLPLayerButton {
    Q_OBJECT

public:
    explicit QLPPenStyleButton(QWidget* parent = nullptr);

protected:
    void appearanceChanged() override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTint();
    void updateBorder();
};
