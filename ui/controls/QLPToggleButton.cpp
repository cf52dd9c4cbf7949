/*
 * Holds a toggled flag, separate from Qt's checked state, and lets subclasses show it by
 * background colour or by image. setToggled stores the flag before calling updateToggleAppearance,
 * which reads it.
 */
#include "ui/controls/QLPToggleButton.h"

#include "ui/controls/QLStyledButtonColors.h"

QLPToggleButton::QLPToggleButton(QWidget* parent)
    : QLPLayerButton(parent)
{
}

void QLPToggleButton::setToggled(bool toggled)
{
    // An unchanged value still goes through while there is no image, so setToggled(false) on a new
    // image button loads its first image.
    if (toggled == m_toggled && hasImage())
        return;
    m_toggled = toggled;
    updateToggleAppearance();
}

QLPToggleSelectedColorButton::QLPToggleSelectedColorButton(QWidget* parent)
    : QLPToggleButton(parent)
{
    setLayerCornerRadius(2);
    setContentTintColor(plainTint());
}

QColor QLPToggleSelectedColorButton::plainTint() const
{
    if (isDarkMode() || isToggled())
        return QColor(Qt::white);
    return QColor(Qt::black);
}

void QLPToggleSelectedColorButton::updateToggleAppearance()
{
    setLayerBackgroundColor(
        isToggled() ? StyledButtonColors::accent(this) : QColor(Qt::transparent));
    setContentTintColor(plainTint());
}

void QLPToggleSelectedColorButton::appearanceChanged()
{
    setContentTintColor(plainTint());
    const QColor accent = StyledButtonColors::accent(this);
    // Only a toggled button shows the accent, so an untoggled one keeps its background.
    if (isToggled() && layerBackgroundColor() != accent)
        setLayerBackgroundColor(accent);
}

void QLPToggleSelectedColorButton::pressBegan()
{
    setContentTintColor(StyledButtonColors::pressedTint(isDarkMode()));
}

void QLPToggleSelectedColorButton::pressEnded()
{
    // Works the tint out afresh, so a toggle made by a click handler during the release is
    // respected.
    setContentTintColor(plainTint());
}

QLPToggleSelectedImageButton::QLPToggleSelectedImageButton(QWidget* parent)
    : QLPToggleButton(parent)
{
}

void QLPToggleSelectedImageButton::updateToggleAppearance()
{
    setImage(imageForName(isToggled() ? m_toggledImageName : m_imageName));
}
