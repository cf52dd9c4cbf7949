/*
 * Shows a shape while it is being sketched: it draws the shape, marks the overlay area to repaint
 * and limits the dragged rectangle to the visible drawing. Drawing and repainting both subtract
 * the scroll offset, so they must be given the same one to agree. TrackSketchRect() works out the
 * limit from the frame's view and leaves the geometry to TrackSketchRectInLimit(), which needs no
 * document. The last function stands apart and finds where a line crosses the borders of a
 * rectangle.
 */
#include "app/tools/framework/SketchFeedback.h"

#include "app/tools/framework/QLOverlayView.h"
#include "engine/actions/DrawForDragAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/imaging/AlphaPremultipliedZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

float GetZoomedLineWidth(Layer* layer, float width)
{
    if (!layer)
        return width;
    // Zoom counts only if the frame scales line weights: width 16 with a conversion of 0.5 and
    // zoom 2 gives 16, and 8 otherwise.
    float w = float(width * layer->GetUnitConversion(0));
    StdFrame* frame = layer->GetFrame();
    if (frame && frame->GetZoomLineWeights())
        w *= layer->GetZoom();
    return w;
}

void InvalidateSketchFeedback(
    QLOverlayView* overlay, Layer* layer, const CoordRect& extent, QPointF scrollOffset)
{
    if (!overlay || !layer)
        return;
    const CRect r = layer->ModelToSurfaceRect(extent);
    // The margin leaves room for strokes that reach beyond the extent; without it their edges
    // could stay on screen.
    const double grow = GetZoomedLineWidth(layer, 16);
    // A surface left of 300 with a scroll of 100 becomes 200 in the overlay, and the margin is
    // then taken off.
    const QRectF rect = QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top)
                            .translated(-scrollOffset)
                            .adjusted(-grow, -grow, grow, grow);
    overlay->setNeedsDisplayInRect(rect);
}

void DrawSketchFeedback(
    GraphicsContext& context, StdFrame* frame, Layer* layer, CQLShape* shape, QPointF scrollOffset)
{
    if (!frame || !layer || !shape)
        return;
    // The imaging system's translation goes into the context: it must not outlive the shape,
    // or whatever is drawn after it is moved by the scroll offset twice.
    context.SaveGState();
    {
        // The inner block ends the imaging system's life before the saved state is restored.
        const float zoom = frame->GetZoom();
        AlphaPremultipliedZoomedTransformedScaledQuartzIS is(
            context, 0.375f, zoom, zoom * layer->GetDrawingScale());
        is.Translate(float(-scrollOffset.x()), float(-scrollOffset.y()));
        DrawForDragAction action(layer, &is);
        action.ApplyToShape(shape);
    }
    context.RestoreGState();
}

bool TrackSketchRect(CoordRect* rect, bool centered, bool square, bool force, StdFrame* frame,
    const CoordPoint& anchor, CoordRect* result)
{
    if (!rect || !result)
        return false;
    Layer* layer = nullptr;
    if (frame && frame->GetDocument())
        layer = frame->GetDocument()->GetActiveLayer();
    // With no view to limit it, the rectangle passes unchanged and square and centered have no
    // effect.
    if (!frame || !layer) {
        *result = *rect;
        return false;
    }
    CoordRect limit = layer->SurfaceToModelRect(frame->GetViewBounds());
    const float scale = layer->GetScale();
    // The edges are multiplied by the layer's scale, so rect and anchor must be in those scaled
    // units too.
    limit = CoordRect(limit.top * scale, limit.left * scale, limit.bottom * scale, limit.right * scale);
    return TrackSketchRectInLimit(*rect, centered, square, force, limit, anchor, result);
}

bool TrackSketchRectInLimit(const CoordRect& rect, bool centered, bool square, bool force,
    const CoordRect& limit, const CoordPoint& anchor, CoordRect* result)
{
    if (!result)
        return false;
    CoordRect r(std::max(rect.top, limit.top), std::max(rect.left, limit.left),
        std::min(rect.bottom, limit.bottom), std::min(rect.right, limit.right));
    const bool clipped = !(r == rect);
    // A rectangle that fits is returned as it came, even with square set, unless force asks for
    // the shaping.
    if (clipped || force) {
        const float width = r.right - r.left;
        const float height = r.bottom - r.top;
        if (centered) {
            const float lostLeft = r.left - rect.left;
            const float lostRight = rect.right - r.right;
            // The side that lost less is pulled in to match the other, which keeps the centre. For
            // 0 to 100 within 10 to 95 the losses are 10 and 5, so right becomes 90 and the middle
            // stays 50.
            if (lostLeft > lostRight)
                r.right = rect.right - lostLeft;
            else if (lostRight > lostLeft)
                r.left = rect.left + lostRight;
            const float lostTop = r.top - rect.top;
            const float lostBottom = rect.bottom - r.bottom;
            if (lostTop > lostBottom)
                r.bottom = rect.bottom - lostTop;
            else if (lostBottom > lostTop)
                r.top = rect.top + lostBottom;
            if (square) {
                // The shorter side decides: 80 by 60 gives a half of 30, so the square around the
                // anchor stays within both.
                const float half = std::min(r.right - r.left, r.bottom - r.top) / 2;
                r = CoordRect(anchor.v - half, anchor.h - half, anchor.v + half, anchor.h + half);
            }
        } else if (square) {
            const float side = std::min(width, height);
            // The corner on the anchor stays put and the opposite edges move: 40 wide and 30 high
            // from top 10, left 20 gives bottom 40, right 50. The match is exact, so if clipping
            // moved that corner no branch applies and the sides stay unequal.
            if (r.top == anchor.v && r.left == anchor.h) {
                r.bottom = r.top + side;
                r.right = r.left + side;
            } else if (r.top == anchor.v && r.right == anchor.h) {
                r.bottom = r.top + side;
                r.left = r.right - side;
            } else if (r.bottom == anchor.v && r.right == anchor.h) {
                r.top = r.bottom - side;
                r.left = r.right - side;
            } else if (r.bottom == anchor.v && r.left == anchor.h) {
                r.top = r.bottom - side;
                r.right = r.left + side;
            }
        }
    }
    *result = r;
    // True means that the result differs from the requested rectangle, through clipping or
    // shaping.
    return !(r == rect);
}

bool QLPToolsUtils::getLinePointsInRect(
    const QRect& rect, QPoint currPoint1, QPoint currPoint2, QPointF* point1, QPointF* point2)
{
    const double w = rect.width();
    const double h = rect.height();
    // From here on coordinates are relative to the rectangle's top left corner, and so are the
    // returned points.
    const QPointF a = currPoint1 - rect.topLeft();
    const QPointF b = currPoint2 - rect.topLeft();
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Two equal points give no direction, so there is no line to extend.
    if (dx == 0 && dy == 0)
        return false;
    std::vector<QPointF> found;
    // A line through a corner meets two borders at one place; the duplicate is dropped so that it
    // does not pass for the second point.
    auto add = [&](QPointF p) {
        for (const QPointF& q : found)
            if (std::abs(q.x() - p.x()) < 1e-9 && std::abs(q.y() - p.y()) < 1e-9)
                return;
        found.push_back(p);
    };
    if (dx != 0) {
        for (const double x : {0.0, w}) {
            // The line is extended endlessly both ways. In a 100 by 50 rectangle, (0, 0) and (10,
            // 5) reach the right border at y = 50; the horizontal borders then repeat both
            // corners.
            const double y = a.y() + (x - a.x()) * dy / dx;
            if (y >= 0 && y <= h)
                add(QPointF(x, y));
        }
    }
    if (dy != 0) {
        for (const double y : {0.0, h}) {
            const double x = a.x() + (y - a.y()) * dx / dy;
            if (x >= 0 && x <= w)
                add(QPointF(x, y));
        }
    }
    // A line that misses the rectangle or touches just a corner yields fewer than two points, and
    // the outputs are left unwritten.
    if (found.size() < 2)
        return false;
    // Points on the left and right borders come before those on the top and bottom, whatever the
    // direction from currPoint1 to currPoint2.
    if (point1)
        *point1 = found[0];
    if (point2)
        *point2 = found[1];
    return true;
}
