/*
 * Paints a rounded panel and, with focus, a ring, then lets QLineEdit draw the text on top. The
 * text position comes from interiorFrame, which updateTextMargins turns into QLineEdit margins, so
 * each setter that alters the geometry calls it again.
 */
#include "ui/controls/QLContrastTextFieldCell.h"

#include "platform/appkit/Appearance.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include <cmath>

QLContrastTextFieldCell::QLContrastTextFieldCell(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    updateTextMargins();
}

void QLContrastTextFieldCell::setUseSmallTextInsets(bool small)
{
    m_useSmallTextInsets = small;
    updateTextMargins();
}

void QLContrastTextFieldCell::setVerticalOffset(double offset)
{
    m_verticalOffset = offset;
    updateTextMargins();
}

QPainterPath QLContrastTextFieldCell::backgroundPath(const QRectF& frame) const
{
    QPainterPath path;
    path.addRoundedRect(frame.adjusted(2.5, 0.5, -2.5, -0.5), m_cornerRadius, m_cornerRadius);
    return path;
}

QRectF QLContrastTextFieldCell::interiorFrame(const QRectF& frame) const
{
    const double side = m_useSmallTextInsets ? m_inset / 2 : m_inset;
    return frame.adjusted(side, 0, -side, 0).translated(0, m_verticalOffset);
}

QPainterPath QLContrastTextFieldCell::focusRingMaskPath(const QRectF& frame) const
{
    QPainterPath path;
    // The ring's path lies half a point outside the panel's path for the same frame, hence the
    // radius larger by one.
    path.addRoundedRect(frame.adjusted(2, 0, -2, 0), m_cornerRadius + 1, m_cornerRadius + 1);
    return path;
}

void QLContrastTextFieldCell::updateTextMargins()
{
    // The editor places its text where the interior frame says, down by the offset.
    const QRectF frame(0, 0, 100, 100);
    // The default inset of 10 and offset of 3 give margins of 10 left and right, 3 top and 0
    // bottom; small insets halve the sides to 5. An offset of -2 becomes a bottom margin of 2, as
    // margins here are kept from going negative.
    const QRectF inner = interiorFrame(frame);
    const int left = int(std::lround(inner.left()));
    const int top = int(std::lround(std::max(0.0, inner.top())));
    const int bottom = int(std::lround(std::max(0.0, -inner.top())));
    setTextMargins(left, top, left, bottom);
}

void QLContrastTextFieldCell::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before QLineEdit::paintEvent opens its own on the same widget,
        // which is why it has a block to itself.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Appearance::isDark(this);
        const QPainterPath panel = backgroundPath(QRectF(rect()));
        painter.fillPath(panel, Appearance::namedColor(QStringLiteral("contrastFieldBackground"), dark));
        painter.setPen(QPen(Appearance::namedColor(QStringLiteral("contrastFieldBorder"), dark), 1));
        painter.drawPath(panel);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawPath(focusRingMaskPath(QRectF(rect()).adjusted(1, 1, -1, -1)));
        }
    }
    QLineEdit::paintEvent(event);
}
