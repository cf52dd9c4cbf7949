#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

// The drawing of a segmented control in the application's style: a rounded bar, the selected
// segment as an accent-coloured rounded block, and a faint block under the mouse while the
// control is pressed. The control owns the segments; the cell only draws them.
class QLPSegmentedCell {
public:
    // The width of one segment in a frame of the given width.
    static qreal segmentWidth(qreal frameWidth, int segmentCount);
    // The block of a segment: (1 + k s, 1, s, h - 2).
    static QRectF blockRect(const QRectF& frame, int segment, int segmentCount);
    // The segment under a point of the control (x / (s + 1)); none outside the frame.
    static std::optional<int> segmentAt(
        const QPointF& point, const QRectF& frame, int segmentCount);

    void setSegmentCount(int count) { m_segmentCount = count; }
    int segmentCount() const { return m_segmentCount; }
    void setSelectedSegment(int segment) { m_selectedSegment = segment; }
    int selectedSegment() const { return m_selectedSegment; }
    // Where the mouse is held down on the control, in its coordinates; none when it is not.
    void setPressedPoint(std::optional<QPointF> point) { m_pressedPoint = point; }

    // Draws the cell; drawInterior draws the segments' labels and images into the rectangle
    // it is given.
    void drawWithFrame(QPainter& painter, const QRectF& frame, const QWidget* controlView,
        const std::function<void(QPainter&, const QRectF&)>& drawInterior = {}) const;

private:
    int m_segmentCount = 0;
    int m_selectedSegment = -1;
    std::optional<QPointF> m_pressedPoint;
};
