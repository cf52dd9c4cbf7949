/*
 * Writes the theme's text colour for the current enabled state into the label's own palette, at
 * construction and again when the enabled state or the palette changes.
 */
#include "ui/controls/QLPDimmableLabel.h"

#include "ui/controls/QLPColorTheme.h"
#include "ui/controls/QLPTheme.h"

#include <QEvent>

QLPDimmableLabel::QLPDimmableLabel(QWidget* parent)
    : QLabel(parent)
{
    updateTextColor();
}

QLPDimmableLabel::QLPDimmableLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    updateTextColor();
}

QColor QLPDimmableLabel::textColor() const
{
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void QLPDimmableLabel::updateTextColor()
{
    const std::shared_ptr<QLPColorTheme> theme = QLPTheme::sharedTheme().colorTheme();
    if (!theme)
        return;
    const QColor color = isEnabled() ? theme->dialogsTextFieldTextColor()
                                     : theme->dialogsTextFieldDisabledTextColor();
    QPalette shown = palette();
    // The same colour goes into all three groups, so Qt's own choice of group does not alter it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        shown.setColor(group, QPalette::WindowText, color);
    // setPalette sends a PaletteChange at once; the flag keeps changeEvent from calling back in
    // here without end.
    m_updating = true;
    setPalette(shown);
    m_updating = false;
}

void QLPDimmableLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The theme's colours follow the appearance too.
    if (event->type() == QEvent::EnabledChange
        || (event->type() == QEvent::PaletteChange && !m_updating))
        updateTextColor();
}
