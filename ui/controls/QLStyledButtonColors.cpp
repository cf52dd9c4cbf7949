/*
 * Picks button colours from the widget's palette, from fixed values for dark and light, or from
 * the named colours of the current appearance.
 */
#include "ui/controls/QLStyledButtonColors.h"

#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"

#include <QWidget>

namespace StyledButtonColors {

QColor accent(const QWidget* widget)
{
    const QPalette palette = widget ? widget->palette() : QPalette();
    // Asking for the Active group keeps the accent the same while the window is inactive.
    return palette.color(QPalette::Active, QPalette::Highlight);
}

QColor plainTint(bool dark)
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor pressedTint(bool dark)
{
    // A third and two thirds grey.
    return dark ? QColor(85, 85, 85) : QColor(170, 170, 170);
}

QColor named(const QString& name, const QWidget* widget)
{
    return Appearance::namedColor(name, AppearanceThemes::isDarkMode(widget));
}

} // namespace StyledButtonColors
