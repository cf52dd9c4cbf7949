/*
 * Keeps the tint and border of a checkable button in step with its state, appearance and enabled
 * flag by passing colours to the base class, which repaints.
 */
#include "ui/controls/QLPPenStyleButton.h"

#include "ui/controls/QLStyledButtonColors.h"

#include <QEvent>
#include <QTimer>

QLPPenStyleButton::QLPPenStyleButton(QWidget* parent)
    : QLPLayerButton(parent)
{
    setCheckable(true);
    setLayerBorderWidth(1);
    setLayerCornerRadius(4);
    updateBorder();
    updateTint();
    // The tint follows the state at once, the border at the next layout pass.
    connect(this, &QAbstractButton::toggled, this, [this] {
        updateTint();
        // A zero timer fires from the event loop, so the border takes the state as it is then, not
        // as it was at the toggle. Passing this as context drops the call if the button is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { updateBorder(); });
    });
}

void QLPPenStyleButton::updateTint()
{
    setContentTintColor(
        state() ? StyledButtonColors::accent(this) : StyledButtonColors::plainTint(isDarkMode()));
}

void QLPPenStyleButton::updateBorder()
{
    setLayerBorderColor(state()
            ? StyledButtonColors::accent(this)
            : StyledButtonColors::named(QStringLiteral("penAttributesButtonBorder"), this));
}

void QLPPenStyleButton::appearanceChanged()
{
    updateTint();
    updateBorder();
}

void QLPPenStyleButton::changeEvent(QEvent* event)
{
    QLPLayerButton::changeEvent(event);
    // The alpha covers the whole painting, so image and border dim together.
    if (event->type() == QEvent::EnabledChange)
        setAlphaValue(isEnabled() ? 1.0 : 0.3);
}

void QLPPenStyleButton::resizeEvent(QResizeEvent* event)
{
    QLPLayerButton::resizeEvent(event);
    updateBorder();
}
