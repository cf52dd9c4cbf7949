/*
 * Supplies a fixed near-black scroller colour, built on the first call and then reused, and two
 * text colours for which the system appearance is asked anew at each call.
 */
#include "ui/controls/QLPDarkColorTheme.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"

QColor QLPDarkColorTheme::vibrantLegacyScrollerColor() const
{
    static const QColor color = QColor::fromRgbF(0.0784f, 0.0784f, 0.0784f, 1.0f);
    return color;
}

QColor QLPDarkColorTheme::dialogsTextFieldTextColor() const
{
    return AppKitServices::appearance().systemColor(SystemColor::Label);
}

QColor QLPDarkColorTheme::dialogsTextFieldDisabledTextColor() const
{
    return AppKitServices::appearance().systemColor(SystemColor::DisabledControlText);
}
