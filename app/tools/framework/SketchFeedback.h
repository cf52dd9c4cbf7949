#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

class GraphicsContext;
class Layer;
class CQLShape;
class QLOverlayView;
class StdFrame;

// A width in model units as drawn: times the layer's unit conversion, and times the zoom when
// the frame scales line widths with it.
float GetZoomedLineWidth(Layer* layer, float width);

// Marks the overlay for redisplay around an extent of the active layer, grown by the zoomed
// width of 16 units; scrollOffset is the origin of the visible drawing.
void InvalidateSketchFeedback(
    QLOverlayView* overlay, Layer* layer, const CoordRect& extent, QPointF scrollOffset);

// Draws a temporary shape as live feedback at 37.5 % opacity through the layer's drag drawing.
void DrawSketchFeedback(
    GraphicsContext& context, StdFrame* frame, Layer* layer, CQLShape* shape, QPointF scrollOffset);

// Keeps a rubber-band rectangle inside the view (the limit is the view's bounds in the active
// layer, times the layer's scale): clipped rectangles always, others only with force, take the
// centred and square constraints about the anchor. Answers whether the rectangle changed.
bool TrackSketchRect(CoordRect* rect, bool centered, bool square, bool force, StdFrame* frame,
    const CoordPoint& anchor, CoordRect* result);
// The same with an explicit limit.
bool TrackSketchRectInLimit(const CoordRect& rect, bool centered, bool square, bool force,
    const CoordRect& limit, const CoordPoint& anchor, CoordRect* result);

// Helpers of the tools.
class QLPToolsUtils {
public:
    // Where the infinite line through two points crosses the border of the rectangle taken
    // with its origin at zero (the points made relative to its origin); true when two
    // crossings on the sides were found.
    static bool getLinePointsInRect(
        const QRect& rect, QPoint currPoint1, QPoint currPoint2, QPointF* point1, QPointF* point2);
};
