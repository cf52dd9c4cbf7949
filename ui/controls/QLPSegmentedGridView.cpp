/*
 * Counts the direct button children in awakeFromNib and draws the top line only if there was at
 * least one. The colour is looked up at each paint, so a palette change needs just a repaint.
 */
#include "ui/controls/QLPSegmentedGridView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

void QLPSegmentedGridView::awakeFromNib()
{
    QLPSegmentedView::awakeFromNib();
    for (QObject* child : children())
        if (qobject_cast<QAbstractButton*>(child))
            ++m_numOfButtons;
}

void QLPSegmentedGridView::paintEvent(QPaintEvent*)
{
    if (m_numOfButtons <= 0)
        return;
    const QColor color
        = AppKitServices::appearance().namedColor(QStringLiteral("darkSeparator"), this);
    if (!color.isValid())
        return;
    QPainter painter(this);
    painter.setPen(QPen(color, lineWidth));
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

void QLPSegmentedGridView::changeEvent(QEvent* event)
{
    QLPSegmentedView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
