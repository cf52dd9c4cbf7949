#pragma once

#include "ui/controls/QLPLayerButton.h"

// A button whose template image is white in the dark appearance and black in the light one,
// greyed while the mouse is held on it.
class QLTemplateImageButton : public QLPLayerButton {
    Q_OBJECT

public:
    explicit QLTemplateImageButton(QWidget* parent = nullptr);

protected:
    void appearanceChanged() override;
    void pressBegan() override;
    void pressEnded() override;
};

// A template image button inside a thin border of the "penAttributesButtonBorder" colour.
class QLPBorderedButton : public QLTemplateImageButton {
    Q_OBJECT

public:
    explicit QLPBorderedButton(QWidget* parent = nullptr);

protected:
    void appearanceChanged() override;
};
