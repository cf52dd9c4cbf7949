/*
 * Creates the shared theme on first use with the dark colour theme.
 */
#include "ui/controls/QLPTheme.h"

#include "ui/controls/QLPDarkColorTheme.h"

QLPTheme::QLPTheme()
    : m_colorTheme(std::make_shared<QLPDarkColorTheme>())
{
}

QLPTheme& QLPTheme::sharedTheme()
{
    static QLPTheme theme;
    return theme;
}

std::shared_ptr<QLPColorTheme> QLPTheme::currentColorTheme()
{
    // Initialised once, so a later setColorTheme does not change what this returns.
    static const std::shared_ptr<QLPColorTheme> current = sharedTheme().colorTheme();
    return current;
}
