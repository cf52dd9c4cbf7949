#pragma once

#include "ui/controls/QLPColorTheme.h"

// The program's colour theme; each colour is made once and shared by every instance.
class QLPDarkColorTheme : public QLPColorTheme {
public:
    QColor vibrantLegacyScrollerColor() const override;
    QColor dialogsTextFieldTextColor() const override;
    QColor dialogsTextFieldDisabledTextColor() const override;
};
