/*
 * Zooms about a click, or to a rectangle dragged out in a modal event loop. On each drag step the
 * loop derives a factor from the dragged rectangle with TidyZoomFactor and the area that will fill
 * the window with ZoomTargetRect. Both rectangles are stored as feedback, which
 * overlayViewDrawRect paints. The factor and target of the last drag step are what the final zoom
 * uses, so the position of the mouse-up itself doesn't count.
 */
#include "app/tools/editing/QLZoomTool.h"

#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/ZoomCode.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CSurfaceManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kMinimumZoom = 0.0625f;

CPoint TruncatedViewPoint(QLTool* tool, const ToolEvent& event)
{
    QLDocumentScreenView* v = tool->view();
    const QPointF p = v ? v->convertPointFromEvent(event) : event.locationInWindow();
    return CPoint(int32_t(p.y()), int32_t(p.x()));
}

} // namespace

// Limits the wanted factor d to the maximum zoom, or else rounds it down to a coarser step. With
// zoom 1, resolution 72 and d 1.7, h is 72 and the fixed-point value is 8021606; twenty halvings
// leave 7, shifting back gives 7340032, which is 112, and 112 / 72 is about 1.556.
float TidyZoomFactor(double d, float zoom, float maxZoom, int unitResolution)
{
    // Written as negated comparisons so that NaN fails too. An infinite d arrives when the dragged
    // rectangle is empty, and gives a factor of 1.
    if (!(zoom > 0) || !std::isfinite(d) || !(d > 0))
        return 1;
    // At zoom 2 with a maximum of 16, a d of 10 would reach 20, so 8 is returned instead, without
    // the rounding below.
    if (double(zoom) * d > double(maxZoom))
        return maxZoom / zoom;
    const double h = double(unitResolution) * zoom;
    if (!(h > 0))
        return float(d);
    int64_t scaled = std::lround(d * h * 65536.0);
    if (scaled >= 11) {
        int shift = 0;
        while (scaled > 10) {
            scaled /= 2;
            ++shift;
        }
        scaled <<= shift;
    }
    return float((double(scaled) / 65536.0) / h);
}

// Gives the part of the view that fills the window after zooming: the visible size divided by the
// factor, centred on the dragged rectangle. With 800 visible, factor 2 and a drag from 100 to 300,
// the width is 400 and the span 0 to 400. The factor must not be zero.
CRect ZoomTargetRect(const CRect& rect, const CRect& visible, float factor, const CRect& area)
{
    const int32_t width = int32_t(float(visible.right - visible.left) / factor);
    const int32_t height = int32_t(float(visible.bottom - visible.top) / factor);
    const int32_t sw = rect.right - rect.left;
    const int32_t sh = rect.bottom - rect.top;
    CRect t;
    t.top = rect.top + (sh - height) / 2;
    t.left = rect.left + (sw - width) / 2;
    t.bottom = t.top + height;
    t.right = t.left + width;
    auto shift = [&](int32_t dv, int32_t dh) {
        t.top += dv;
        t.bottom += dv;
        t.left += dh;
        t.right += dh;
    };
    // Right and bottom are corrected before left and top, so a target larger than the area ends up
    // aligned to its top left corner. Shifting keeps the size.
    if (t.right > area.right)
        shift(0, area.right - t.right);
    if (t.bottom > area.bottom)
        shift(area.bottom - t.bottom, 0);
    if (t.left < area.left)
        shift(0, area.left - t.left);
    if (t.top < area.top)
        shift(area.top - t.top, 0);
    return t;
}

void ReportMouseLPoint(QLTool* tool, const ToolEvent& event)
{
    QLDocumentScreenView* v = tool->view();
    QLToolDelegate* d = tool->delegate();
    if (!v || !d)
        return;
    const QPointF p = v->convertPointFromEvent(event);
    const CPoint pixel(RoundToSurface(float(p.y())), RoundToSurface(float(p.x())));
    Layer* layer = tool->activeLayer();
    const CoordPoint model = layer ? layer->SurfaceToModelPoint(pixel) : CoordPoint(pixel);
    d->toolDidChangeMouseLPoint(tool, QPointF(model.h, model.v));
}

QLToolsController* QLZoomTool::zoomDelegate() const
{
    // Null when there is no delegate or it is of another type; Control-clicks are then refused and
    // modifier changes ignored.
    return dynamic_cast<QLToolsController*>(delegate());
}

bool QLZoomTool::canDoItsStuff(const ToolEvent& event)
{
    if (event.hasControlModifier()) {
        QLToolsController* d = zoomDelegate();
        return d && d->zoomToolCanDoItsStuffWithEvent(this, event);
    }
    return QLSketcherTool::canDoItsStuff(event);
}

Cursor QLZoomTool::currentCursorForFlagModifiers(quint64 flags)
{
    // Matches doItsStuff, where Option zooms out.
    return (flags & ModifierFlag::Option) ? QLCursors::zoomOut() : QLCursors::zoomIn();
}

void QLZoomTool::flagsChanged(const ToolEvent& event)
{
    if (!mouseEntered())
        return;
    QLToolsController* d = zoomDelegate();
    if (d && d->zoomToolCanHandleFlagsChangeWithEvent(this, event))
        updateCursorWithEvent(&event);
}

void QLZoomTool::processMouseMoveEvent(const ToolEvent& event)
{
    ReportMouseLPoint(this, event);
}

bool QLZoomTool::doItsStuff(const ToolEvent& event)
{
    QLSketcherTool::doItsStuff(event);
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    QLDocumentScreenView* v = view();
    if (!documentFrame || !v)
        return true;
    const CPoint p0 = TruncatedViewPoint(this, event);
    const float z = documentFrame->GetZoom();
    const float maxZoom = ZoomCodeToFactor(uint16_t(documentFrame->GetMaxZoomCode()));
    documentFrame->SetPreviousZoomAvailable(true);
    if (event.hasOptionModifier()) {
        // Halving stops at the minimum: at 0.1 the factor is 0.625, which gives 0.0625, while from
        // 0.125 upwards a plain half can't fall below it.
        documentFrame->ZoomBy(p0, false, z < 0.125f ? kMinimumZoom / z : 0.5f);
        return true;
    }
    if (!(maxZoom > z))
        return true;

    EventSource& source = AppKitServices::eventSource();
    bool started = false;
    int updates = 0;
    float factor = 1;
    CRect target;
    for (;;) {
        const std::optional<ToolEvent> next = source.next(
            EventMasks::LeftMouseDragged | EventMasks::LeftMouseUp, EventSource::Forever);
        if (!next || next->type() == EventType::LeftMouseUp)
            break;
        const CPoint p = TruncatedViewPoint(this, *next);
        // A move of up to 5 pixels on both axes still counts as a click. Once started, the drag
        // stays a drag even if the pointer returns to where it began.
        if (!started && std::abs(p.v - p0.v) <= 5 && std::abs(p.h - p0.h) <= 5)
            continue;
        started = true;
        // The old frame's area has to be invalidated before the new rectangle replaces it; the
        // first step has no old frame.
        if (updates++ > 0)
            invalidateOverlayViewRectForRect(&m_thick);
        const CRect r(
            std::min(p0.v, p.v), std::min(p0.h, p.h), std::max(p0.v, p.v), std::max(p0.h, p.h));
        const CRect visible = documentFrame->GetVisibleRect();
        // A side of zero length gives infinity, so the minimum below picks the other side's ratio.
        const double inf = std::numeric_limits<double>::infinity();
        const double byHeight = r.bottom > r.top
            ? double(visible.bottom - visible.top) / double(r.bottom - r.top)
            : inf;
        const double byWidth = r.right > r.left
            ? double(visible.right - visible.left) / double(r.right - r.left)
            : inf;
        // The smaller ratio lets the whole rectangle fit: 800 by 600 visible and 400 by 200
        // dragged give 2 and 3, so 2 is used.
        factor = TidyZoomFactor(
            std::min(byHeight, byWidth), z, maxZoom, documentFrame->GetUnitResolution());
        CRect area = visible;
        if (QLDocumentScrollView* scroll = enclosingScrollView()) {
            const QRectF shown = scroll->documentVisibleRect();
            const CRect bounds = v->GetBounds();
            // The overlap of the scrolled-to area and the view's bounds, in the order top, left,
            // bottom, right.
            area = CRect(std::max(int32_t(shown.top()), bounds.top),
                std::max(int32_t(shown.left()), bounds.left),
                std::min(int32_t(shown.bottom()), bounds.bottom),
                std::min(int32_t(shown.right()), bounds.right));
        }
        target = ZoomTargetRect(r, visible, factor, area);
        setThickFeedbackRect(target);
        setThinFeedbackRect(r);
        if (overlayView())
            invalidateOverlayViewRectForRect(&m_thick);
        else
            setupOverlayView();
    }
    if (started) {
        removeOverlayeView();
        // View coordinates grow with the zoom, so the target's corner is scaled by the factor: a
        // top of 100 at factor 2 becomes 200.
        documentFrame->ZoomBy(CPoint(int32_t(std::lround(double(target.top) * factor)),
                                  int32_t(std::lround(double(target.left) * factor))),
            true, factor);
    } else {
        // Doubling is cut short at the maximum: from 10 with a maximum of 16 the factor is 1.6.
        documentFrame->ZoomBy(p0, false, 2 * z > maxZoom ? maxZoom / z : 2.0f);
    }
    return true;
}

void QLZoomTool::invalidateOverlayViewRectForRect(const CRect* rect)
{
    QLOverlayView* overlay = overlayView();
    if (!overlay || !rect)
        return;
    const QPointF scroll = scrollOffset();
    // The 4-pixel margin on each side covers the thick line, which extends 2 pixels outside the
    // rectangle. Subtracting the scroll offset turns view coordinates into overlay ones.
    overlay->setNeedsDisplayInRect(QRectF(rect->left - scroll.x() - 4, rect->top - scroll.y() - 4,
        rect->right - rect->left + 8, rect->bottom - rect->top + 8));
}

void QLZoomTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    const QPointF scroll = scrollOffset();
    auto toG = [&](const CRect& r) {
        return GRect {r.left - scroll.x(), r.top - scroll.y(), double(r.right - r.left),
            double(r.bottom - r.top)};
    };
    const double gray = 2.0 / 3.0;
    context.SaveGState();
    context.SetRGBStrokeColor(gray, gray, gray, 1);
    context.SetLineWidth(4);
    // The thick target frame is drawn first, so the thin dragged one lies on top where they meet.
    context.BeginPath();
    context.AddRect(toG(m_thick));
    context.StrokePath();
    context.SetLineWidth(1);
    context.BeginPath();
    context.AddRect(toG(m_thin));
    context.StrokePath();
    context.RestoreGState();
}

void RegisterZoomTool()
{
    // The string key is how the controller finds this factory.
    QLToolsController::registerToolClass(QStringLiteral("QLZoomTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLZoomTool>(view, frame);
        });
}
