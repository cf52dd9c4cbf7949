/*
 * Runs a modal drag that defines a line and spreads the selected shapes along it on release. The
 * loop in doItsStuff keeps the line's ends and the datum choice in members, because the overlay is
 * drawn from those members and not from arguments. updateFeedback marks the area the preview
 * covers, and overlayViewDrawRect draws the line, a box at each goal and a faint copy of each
 * shape there. Both take goals and reference points from the same two functions, so the marked
 * area follows what is drawn.
 */
#include "app/tools/editing/QLDistributeOnLineTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/editing/AlignDistribute.h"
#include "app/tools/editing/EditingTools.h"
#include "app/tools/framework/QLCursors.h"
#include "engine/actions/DrawForDragAction.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/AlphaPremultipliedZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

void ShowDistributeMinimumAlert()
{
    AppKitServices::alerts().runModal(
        EditingToolString("Operation requires a minimum of two objects."));
}

Cursor QLDistributeOnLineTool::currentCursorForFlagModifiers(quint64)
{
    return QLCursors::distributeOnLineCursor();
}

bool QLDistributeOnLineTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    // One shape cannot be spread: the step along the line needs two.
    if (SelectDistributableShapes(layer) < 2) {
        ShowDistributeMinimumAlert();
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return result;
    }
    const CoordPoint start = initialLPointForEvent(event);
    m_start = m_moved = start;
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());
    setupOverlayView();
    CoordPoint oldPoint = start;
    CoordPoint newPoint = start;
    // Starting from the press's modifiers lets a key pressed or released without any mouse
    // movement refresh the preview too.
    quint64 previousModifiers = event.modifierFlags();
    for (;;) {
        int16_t phase = 0;
        quint64 modifiers = 0;
        uint8_t moved = 0;
        if (modalLMouse(63, &oldPoint, &newPoint, &phase, false, false, false, 0, &modifiers,
                nullptr, &moved)
            != 0)
            break;
        if (moved || modifiers != previousModifiers) {
            // Called before the members change, this marks the area of the old preview; the call
            // after the change marks the new one. Without the first, traces of the old position
            // could stay on screen.
            updateFeedback();
            m_thruDatum = modifiers & ModifierFlag::Option;
            // Shift changes newPoint itself, so the preview, the palette and the final line all
            // use the constrained point.
            if (modifiers & ModifierFlag::Shift)
                ConstrainToAxisOrDiagonal(newPoint, m_start);
            m_moved = newPoint;
            if (palette.isActive())
                palette.showLineSizeForLocation(m_moved, m_start, m_moved);
            updateFeedback();
            oldPoint = newPoint;
        }
        previousModifiers = modifiers;
        // The release is tested after the update, so a movement reported together with it still
        // counts.
        if (phase == 2)
            break;
    }
    // The palette and the overlay go before the shapes are moved, so the preview is not drawn
    // again from the new positions.
    palette.hide();
    removeOverlayeView();
    DistributeOnLine(layer, m_start, m_moved, m_thruDatum);
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
    return result;
}

void QLDistributeOnLineTool::updateFeedback()
{
    QLOverlayView* overlay = overlayView();
    Layer* layer = activeLayer();
    if (!overlay || !layer)
        return;
    ShapeArray shapes;
    Layer::GetSelectedShapes(layer, &shapes);
    const uint64_t n = shapes.GetCount();
    CoordRect bounds;
    bool any = false;
    // Joins the extents of all shapes as they would lie at their goals. Each extent moves by goal
    // minus reference: a reference at h 10 with its goal at h 50 shifts left and right by 40.
    for (uint64_t i = 0; i < n; ++i) {
        CQLShape* shape = shapes[i];
        const CoordPoint goal = DistributeTarget(m_start, m_moved, i, n);
        const CoordPoint r = DistributeReference(shape, m_thruDatum);
        CoordRect e = shape->GetExtents();
        const float dv = goal.v - r.v;
        const float dh = goal.h - r.h;
        e = CoordRect(e.top + dv, e.left + dh, e.bottom + dv, e.right + dh);
        // The first shape sets the bounds outright, so the rectangle's initial value never takes
        // part in the union.
        if (!any)
            bounds = e;
        bounds = CoordRect(std::min(bounds.top, e.top), std::min(bounds.left, e.left),
            std::max(bounds.bottom, e.bottom), std::max(bounds.right, e.right));
        any = true;
    }
    if (!any)
        return;
    const CRect s = layer->ModelToSurfaceRect(bounds);
    const QPointF scroll = scrollOffset();
    // Scrolling is subtracted to get overlay coordinates, and 16 is added on every side, so a
    // width of 100 becomes 132. The goal boxes reach 8 out from their centres.
    overlay->setNeedsDisplayInRect(QRectF(s.left - scroll.x() - 16, s.top - scroll.y() - 16,
        s.right - s.left + 32, s.bottom - s.top + 32));
}

void QLDistributeOnLineTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    StdFrame* f = frame();
    if (!layer || !f)
        return;
    const float scale = float(layer->GetScale());
    const QPointF scroll = scrollOffset();
    AlphaPremultipliedZoomedTransformedScaledQuartzIS is(context, 1, f->GetZoom(), scale);
    // Takes a model point to overlay coordinates: the layer gives the surface position, from which
    // the scroll offset is subtracted.
    auto at = [&](const CoordPoint& p) {
        const CPoint s = layer->ModelToSurfacePoint(p);
        return QPointF(s.h - scroll.x(), s.v - scroll.y());
    };
    context.SaveGState();
    context.SetShouldAntialias(false);
    const double dash[2] = {3, 1};
    context.SetLineDash(0, dash, 2);
    context.SetRGBStrokeColor(0, 0, 0, 1);
    context.SetLineWidth(1);
    const QPointF a = at(m_start);
    const QPointF b = at(m_moved);
    context.BeginPath();
    context.MoveToPoint(a.x(), a.y());
    context.AddLineToPoint(b.x(), b.y());
    context.StrokePath();
    // Ends the dash pattern, so the goal boxes are drawn with solid lines.
    context.SetLineDash(0, nullptr, 0);
    ShapeArray shapes;
    Layer::GetSelectedShapes(layer, &shapes);
    const uint64_t n = shapes.GetCount();
    for (uint64_t i = 0; i < n; ++i) {
        CQLShape* shape = shapes[i];
        const CoordPoint goal = DistributeTarget(m_start, m_moved, i, n);
        const QPointF g = at(goal);
        context.BeginPath();
        // The goal is the centre of the box, hence 8 back on both axes and 16 for the size. The
        // size does not depend on the layer's scale.
        context.AddRect(GRect {g.x() - 8, g.y() - 8, 16, 16});
        context.StrokePath();
        const CoordPoint r = DistributeReference(shape, m_thruDatum);
        context.SaveGState();
        context.SetShouldAntialias(true);
        is.SetAlphaFactor(0.375f);
        // Shapes draw themselves at their own model position, so the shift is the scaled distance
        // to the goal less the scrolling. With goal h 50, reference h 10, scale 2 and scroll 30,
        // it is 80 - 30 = 50.
        is.Translate(
            float((goal.h - r.h) * scale - scroll.x()), float((goal.v - r.v) * scale - scroll.y()));
        DrawForDragAction draw(layer, &is);
        draw.FilterAndApply(shape);
        // One drawing object serves all the shapes, so the shift and the alpha factor are put back
        // by hand; otherwise each shape would start from the offset of the one before.
        is.Translate(float(-((goal.h - r.h) * scale - scroll.x())),
            float(-((goal.v - r.v) * scale - scroll.y())));
        is.SetAlphaFactor(1);
        context.RestoreGState();
    }
    context.RestoreGState();
}
