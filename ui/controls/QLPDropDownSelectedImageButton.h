#pragma once

#include "ui/controls/QLPDropDownButton.h"

// A drop-down tool button that marks its family with a selected image instead of the accent
// background.
class QLPDropDownSelectedImageButton : public QLPDropDownButton {
    Q_OBJECT

public:
    using QLPDropDownButton::QLPDropDownButton;

    bool showsSelectedImage() const override { return true; }
};
