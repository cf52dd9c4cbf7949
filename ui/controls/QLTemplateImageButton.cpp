/*
 * Keeps a button's template image tinted to suit the appearance, with a grey tint from the start
 * of a press to its end. The tint is worked out afresh at each of these events, and the bordered
 * variant renews its border colour on a change of appearance too.
 */
#include "ui/controls/QLTemplateImageButton.h"

#include "ui/controls/QLStyledButtonColors.h"

namespace {
const QString kBorderColorName = QStringLiteral("penAttributesButtonBorder");
}

QLTemplateImageButton::QLTemplateImageButton(QWidget* parent)
    : QLPLayerButton(parent)
{
    setContentTintColor(StyledButtonColors::plainTint(isDarkMode()));
}

void QLTemplateImageButton::appearanceChanged()
{
    setContentTintColor(StyledButtonColors::plainTint(isDarkMode()));
}

void QLTemplateImageButton::pressBegan()
{
    setContentTintColor(StyledButtonColors::pressedTint(isDarkMode()));
}

void QLTemplateImageButton::pressEnded()
{
    setContentTintColor(StyledButtonColors::plainTint(isDarkMode()));
}

QLPBorderedButton::QLPBorderedButton(QWidget* parent)
    : QLTemplateImageButton(parent)
{
    setLayerBorderWidth(1);
    setLayerBorderColor(StyledButtonColors::named(kBorderColorName, this));
}

void QLPBorderedButton::appearanceChanged()
{
    // The base call renews the tint.
    QLTemplateImageButton::appearanceChanged();
    setLayerBorderColor(StyledButtonColors::named(kBorderColorName, this));
}
