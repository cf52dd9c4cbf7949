#pragma once

#include <QColor>

// The colours several panels and views share.
class QLPColorTheme {
public:
    virtual ~QLPColorTheme() = default;
    virtual QColor vibrantLegacyScrollerColor() const = 0;
    virtual QColor dialogsTextFieldTextColor() const = 0;
    virtual QColor dialogsTextFieldDisabledTextColor() const = 0;
};
