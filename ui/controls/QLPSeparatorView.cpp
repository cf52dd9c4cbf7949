/*
 * Fills the view with either the named colour, looked up at each request, or the one last given to
 * setColor. Once set, a colour no longer follows the appearance.
 */
#include "ui/controls/QLPSeparatorView.h"

#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"

#include <QEvent>
#include <QPainter>

QLPSeparatorView::QLPSeparatorView(QWidget* parent)
    : QWidget(parent)
{
}

QColor QLPSeparatorView::color() const
{
    if (m_named)
        return Appearance::namedColor(
            QStringLiteral("darkSeparator"), AppearanceThemes::isDarkMode(this));
    return m_color;
}

void QLPSeparatorView::setColor(const QColor& color)
{
    m_color = color;
    m_named = false;
}

void QLPSeparatorView::paintEvent(QPaintEvent*)
{
    // An invalid colour, whether looked up or set, leaves the view unpainted.
    const QColor shown = color();
    if (!shown.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), shown);
}

void QLPSeparatorView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
