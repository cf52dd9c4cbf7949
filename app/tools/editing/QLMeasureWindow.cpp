/*
 * Looks up the registered distance window and works out, from plain arguments alone, where it goes
 * and what text it can show.
 */
#include "app/tools/editing/QLMeasureWindow.h"

#include "platform/appkit/ControllerRegistry.h"

#include <cmath>

std::unique_ptr<QLMeasureWindow> QLMeasureWindow::make()
{
    return ControllerRegistry::shared().make<QLMeasureWindow>(kIdentifier);
}

QPointF MeasureWindowOrigin(QPointF pointer, float dh, float dv, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    // Equal lengths count as sideways. A drag of (-8, 3) with a 100 by 20 window and the pointer
    // at (200, 200) gives (95, 190).
    if (std::fabs(dh) >= std::fabs(dv)) {
        if (dh >= 0)
            return QPointF(pointer.x() + 5, pointer.y() - h / 2);
        return QPointF(pointer.x() - 5 - w, pointer.y() - h / 2);
    }
    // The screen grows downwards here, as the drawing does: below for a drag down.
    if (dv > 0)
        return QPointF(pointer.x() - w / 2, pointer.y() + 5);
    return QPointF(pointer.x() - w / 2, pointer.y() - 5 - h);
}

QString MeasureDistanceText(const std::string& formatted)
{
    QString text = QString::fromStdString(formatted);
    if (text.size() > 31) {
        qsizetype cut = 31;
        // QString counts UTF-16 units, so a cut after a high surrogate would split a character;
        // the text then ends at 30 units.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}
