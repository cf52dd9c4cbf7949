/*
 * Computes segment geometry and paints the control in layers: bar, selected block, pressed block,
 * outline, then the caller's interior. The segment count, selection and pressed point must be set
 * before drawing; the cell keeps no link to the control.
 */
#include "ui/controls/QLPSegmentedCell.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

qreal QLPSegmentedCell::segmentWidth(qreal frameWidth, int segmentCount)
{
    // The 2 is one point of margin at each end: a frame 302 wide with 3 segments gives 100 each.
    return segmentCount > 0 ? (frameWidth - 2) / segmentCount : 0;
}

// Only the frame's size is read, so the block is relative to a frame at the origin. Segment 1 of 3
// in a 302 by 24 frame is (101, 1, 100, 22).
QRectF QLPSegmentedCell::blockRect(const QRectF& frame, int segment, int segmentCount)
{
    const qreal s = segmentWidth(frame.width(), segmentCount);
    return QRectF(1 + segment * s, 1, s, frame.height() - 2);
}

std::optional<int> QLPSegmentedCell::segmentAt(
    const QPointF& point, const QRectF& frame, int segmentCount)
{
    // Without the count check, a width of 0 would turn the x coordinate itself into the index.
    if (segmentCount <= 0 || !frame.contains(point))
        return std::nullopt;
    const qreal s = segmentWidth(frame.width(), segmentCount);
    return int(std::floor(point.x() / (s + 1)));
}

void QLPSegmentedCell::drawWithFrame(QPainter& painter, const QRectF& frame,
    const QWidget* controlView,
    const std::function<void(QPainter&, const QRectF&)>& drawInterior) const
{
    const bool dark = controlView && AppearanceThemes::isDarkMode(controlView);
    const Appearance& appearance = AppKitServices::appearance();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    // The half-point inset keeps the 1-wide outline, stroked later along this same path, inside
    // the frame.
    outer.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // The clip cuts the blocks at the bar's rounded corners.
    painter.setClipPath(outer);
    painter.fillPath(
        outer, dark ? QColor(48, 44, 49) : appearance.systemColor(SystemColor::Grid, controlView));

    if (m_segmentCount > 0) {
        QPainterPath selected;
        if (m_selectedSegment >= 0 && m_selectedSegment < m_segmentCount) {
            selected.addRoundedRect(blockRect(frame, m_selectedSegment, m_segmentCount), 5, 5);
            painter.fillPath(selected, appearance.accentColor());
        }
        const std::optional<int> hovered
            = m_pressedPoint ? segmentAt(*m_pressedPoint, frame, m_segmentCount) : std::nullopt;
        if (hovered) {
            QPainterPath block;
            if (*hovered == m_selectedSegment && !selected.isEmpty())
                block = selected;
            else
                block.addRoundedRect(blockRect(frame, *hovered, m_segmentCount), 5, 5);
            painter.fillPath(
                block, dark ? QColor::fromRgbF(1, 1, 1, 0.05) : QColor::fromRgbF(0, 0, 0, 0.05));
        }
    }
    // The outline is centred on the clip path, so its outer half would be cut if clipping stayed
    // on. The interior is drawn unclipped too; restore() brings back the caller's clip.
    painter.setClipping(false);
    painter.setPen(
        QPen(appearance.systemColor(SystemColor::SelectedContentBackground, controlView), 1));
    painter.drawPath(outer);
    if (drawInterior)
        drawInterior(painter, frame.adjusted(2, 2, -2, -2));
    painter.restore();
}
