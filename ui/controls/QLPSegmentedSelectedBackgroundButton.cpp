/*
 * Paints a flat button from two stored colours, a tint for icon and text and a background for the
 * on state. State changes, presses and palette changes update these colours, and paintEvent only
 * reads them.
 */
#include "ui/controls/QLPSegmentedSelectedBackgroundButton.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/controls/QLStyledButtonColors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

void QLPSegmentedSelectedBackgroundButton::awakeFromNib()
{
    setPlainTint();
    QLPSegmentedButton::awakeFromNib();
}

void QLPSegmentedSelectedBackgroundButton::setPlainTint()
{
    if (AppearanceThemes::isDarkMode(this))
        m_tint = Qt::white;
    else
        m_tint = state() ? Qt::white : Qt::black;
    update();
}

void QLPSegmentedSelectedBackgroundButton::updateStateAppearance()
{
    // An invalid colour stands for no background, and paintEvent then skips the fill.
    m_background = state() ? AppKitServices::appearance().accentColor() : QColor();
    // In dark mode the plain tint is white in both states, so it is left alone here; a pressed
    // tint lasts until mouseReleaseEvent resets it.
    if (!AppearanceThemes::isDarkMode(this))
        m_tint = state() ? Qt::white : Qt::black;
    update();
}

void QLPSegmentedSelectedBackgroundButton::mousePressEvent(QMouseEvent* event)
{
    m_tint = StyledButtonColors::pressedTint(AppearanceThemes::isDarkMode(this));
    update();
    QLPSegmentedButton::mousePressEvent(event);
}

void QLPSegmentedSelectedBackgroundButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first because it may flip the state, which setPlainTint reads: in light
    // mode a button just clicked on gets white, not black.
    QLPSegmentedButton::mouseReleaseEvent(event);
    setPlainTint();
}

void QLPSegmentedSelectedBackgroundButton::changeEvent(QEvent* event)
{
    QLPSegmentedButton::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    setPlainTint();
    const QColor accent = AppKitServices::appearance().accentColor();
    // The repaint scheduled by setPlainTint happens later, so it already shows this new
    // background.
    if (state() && m_background != accent)
        m_background = accent;
}

void QLPSegmentedSelectedBackgroundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    const QIcon shown = icon();
    if (!shown.isNull()) {
        const QSize size = iconSize();
        QPixmap pixmap = shown.pixmap(size, devicePixelRatioF());
        {
            QPainter tintPainter(&pixmap);
            // SourceIn keeps the icon's alpha and replaces its colour, so the icon acts as a
            // stencil. The inner scope ends this painter before the pixmap is drawn.
            tintPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tintPainter.fillRect(pixmap.rect(), m_tint);
        }
        const QRect target(
            QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawPixmap(target, pixmap);
    }
    if (!text().isEmpty()) {
        painter.setPen(m_tint);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}
