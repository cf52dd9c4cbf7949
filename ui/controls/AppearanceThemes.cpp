/*
 * Reads, stores and applies the user's choice of theme. Storing does not apply a theme and
 * applying does not store it, so a caller that wants both makes both calls; only the reset does
 * the two together.
 */
#include "ui/controls/AppearanceThemes.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/foundation/UserDefaults.h"

#include <QMetaType>
#include <QVariant>

namespace AppearanceThemes {

bool isDarkMode(const QPalette& palette)
{
    return Appearance::isDark(palette);
}

bool isDarkMode(const QWidget* widget)
{
    return Appearance::isDark(widget);
}

uint8_t storedUserSelectedTheme()
{
    const QVariant value
        = UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(kSelectedThemeKey));
    // Checked by type because a QVariant would also convert a string such as "2" to a number.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        break;
    default:
        return 0;
    }
    // Fractions are cut off and the rest is narrowed to 8 bits before the comparison: 2.9 reads as
    // 2, and 257 as 1.
    const auto theme = uint8_t(
        value.metaType().id() == QMetaType::Double ? qint64(value.toDouble()) : value.toLongLong());
    return theme == 1 || theme == 2 ? theme : 0;
}

void setStoredUserSelectedTheme(uint8_t theme)
{
    UserDefaults::standardUserDefaults().setInteger(theme, QString::fromLatin1(kSelectedThemeKey));
}

void applyUserSelectedTheme(uint8_t theme)
{
    Theme applied = Theme::System;
    if (theme == 1)
        applied = Theme::Light;
    else if (theme == 2)
        applied = Theme::Dark;
    AppKitServices::appearance().applyTheme(applied);
}

void resetThemeToDefault()
{
    AppKitServices::appearance().applyTheme(Theme::System);
    setStoredUserSelectedTheme(0);
}

} // namespace AppearanceThemes
