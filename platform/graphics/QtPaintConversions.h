#pragma once

// Conversions from the graphics context's state to QPainter's terms.

#include "platform/graphics/GraphicsState.h"
#include "platform/graphics/GraphicsTypes.h"

#include <QList>
#include <QPainter>
#include <QPen>

Qt::PenCapStyle ToQtCap(LineCap cap);
// Miters fall back to bevels past the limit.
Qt::PenJoinStyle ToQtJoin(LineJoin join);
// Blend modes without a Qt counterpart paint normally.
QPainter::CompositionMode ToQtCompositionMode(BlendMode mode);
// Qt counts dashes in pen widths: the lengths divided by unit (user units per Qt unit), zero
// lengths made tiny, odd counts repeated. Empty for a solid line.
QList<qreal> ToQtDashPattern(const DashPattern& dash, double unit);
QColor ToQColor(const std::array<double, 4>& rgba);
