/*
 * Paints table column titles in a small font on the palette's window colour, with a line along the
 * bottom edge. paintSection replaces the base class's drawing entirely, so a style's own section
 * decorations do not appear.
 */
#include "ui/panels/QLPTableHeaderCell.h"

#include <QFontDatabase>
#include <QPainter>

QLPTableHeaderCell::QLPTableHeaderCell(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setFont(headerFont());
    setSectionsClickable(false);
    setHighlightSections(false);
}

QFont QLPTableHeaderCell::headerFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(9);
    return font;
}

QColor QLPTableHeaderCell::textColor() const
{
    return palette().color(QPalette::PlaceholderText);
}

void QLPTableHeaderCell::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Window));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(font());
    painter->setPen(textColor());
    // A header may be painted before a model is set; the title is then empty.
    const QString title
        = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // Insets the text 4 pixels per side: a 100-pixel section leaves 92.
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter->restore();
}
