#pragma once

#include "ui/controls/QLPColorTheme.h"

#include <memory>

// The shared theme object and its colour theme.
class QLPTheme {
public:
    static QLPTheme& sharedTheme();
    // The shared theme's colour theme as it was on the first request.
    static std::shared_ptr<QLPColorTheme> currentColorTheme();

    std::shared_ptr<QLPColorTheme> colorTheme() const { return m_colorTheme; }
    void setColorTheme(std::shared_ptr<QLPColorTheme> theme) { m_colorTheme = std::move(theme); }

private:
    QLPTheme();
    std::shared_ptr<QLPColorTheme> m_colorTheme;
};
