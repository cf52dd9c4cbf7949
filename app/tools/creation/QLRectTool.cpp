/*
 * Creates rectangles from a mouse drag or from a typed size. doItsStuff sets up a sketch block on
 * its own stack and hands it to the modal mouse loop; updateSketcherBlock recomputes the block's
 * extent through TrackEllipSketchBlock, and the overlay previews a temporary CQLRectangle built
 * from the same block. The double-click path feeds a computed point through that same tracking, so
 * both ways end with a finished block from which the saved shape is constructed.
 */
#include "app/tools/creation/QLRectTool.h"

#include "app/tools/QLCreateShapeDialogs.h"
#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLRectangle.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>

void TrackEllipSketchBlock(
    LongEllipSketchBlock* block, const CoordPoint& point, Layer* layer, StdFrame* frame)
{
    if (!block)
        return;
    const CoordPoint a = block->fAnchor;
    CoordRect r;
    if (block->fMethod == 1) {
        r = SpanRect(a, point);
    } else {
        // In the centred mode the anchor is the middle and the mouse gives half the size: anchor v
        // 100, h 100 and mouse v 110, h 130 give top 90, left 70, bottom 110, right 130, whichever
        // quadrant the mouse is in.
        const float dv = std::fabs(point.v - a.v);
        const float dh = std::fabs(point.h - a.h);
        r = CoordRect(a.v - dv, a.h - dh, a.v + dv, a.h + dh);
    }
    const bool shift = block->fModifierKey & ModifierFlag::Shift;
    // The view's limit is in layer units times the layer's scale.
    const float scale = layer ? layer->GetScale() : 1;
    // A scale of zero or less skips the view tracking, since the way back divides by the scale;
    // the plain rectangle is then used as it is.
    if (scale > 0) {
        CoordRect scaled = ScaleRect(r, scale);
        // The result starts as a copy, so an edge that tracking leaves alone compares equal below
        // and keeps its unscaled value.
        CoordRect result = scaled;
        TrackSketchRect(&scaled, block->fMethod != 1, shift, shift, frame,
            CoordPoint(a.v * scale, a.h * scale), &result);
        // Only the edges the tracking moved come back through the scale: a round trip would
        // put the others a rounding off the snapped points they were drawn to.
        const auto back = [scale](float moved, float before, float kept) {
            return moved == before ? kept : moved / scale;
        };
        const float top = back(result.top, scaled.top, r.top);
        const float left = back(result.left, scaled.left, r.left);
        const float bottom = back(result.bottom, scaled.bottom, r.bottom);
        r = CoordRect(top, left, bottom, back(result.right, scaled.right, r.right));
    }
    block->fExtent = r;
    block->fNext = point;
}

bool QLRectTool::doItsStuff(const ToolEvent& event)
{
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool inherited = QLOptionFlagHandlingModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    CDocument* document = layer->GetDocument();
    const CoordPoint anchor = initialLPointForEvent(event);
    const bool option = event.hasOptionModifier();

    LongEllipSketchBlock block;
    block.fID = option ? CQLRectangle::kCentredTypeId : CQLRectangle::kTypeId;
    block.fMethod = option ? 0 : 1;
    block.fModifierKey = event.modifierFlags();
    block.fPenModel = *document->GetPenModel();
    block.fFillModel = *document->GetFillModel();
    block.fPenShape = document->GetPenStyle();
    block.fAnchor = anchor;
    block.fNext = anchor;
    block.fExtent = CoordRect(anchor, anchor);
    // m_feedbackParams points at a local variable. It must be cleared before this method returns,
    // or a later overlay repaint would read a dead stack frame.
    m_feedbackParams = &block;
    CoordPoint previous = anchor;
    CoordPoint next = anchor;

    bool make = false;
    if (event.clickCount() == 2) {
        make = setupSketcherBlockForRectCreationViaDoubleClick(&block, anchor);
    } else {
        setupOverlayView();
        QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
        palette.prepareToShowWithGlobalsManager(layer, view());
        const int result = callModalLMouse(63, &previous, &next, 2, &block, true, true, 0);
        // The mouse ended on the anchor, so there is no drag to turn into a shape. This may be the
        // first half of a double click, which the latest event reveals; otherwise nothing is made.
        if (next == anchor) {
            const ToolEvent* current = AppKitServices::eventSource().currentEvent();
            if (current && current->clickCount() == 2)
                make = setupSketcherBlockForRectCreationViaDoubleClick(&block, anchor);
        } else {
            make = result == 0;
        }
        palette.hide();
        removeOverlayeView();
    }
    m_feedbackParams = nullptr;

    if (make) {
        SaveCreatedShape(layer, new CQLRectangle(block));
        return true;
    }
    if (!inherited && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return inherited;
}

bool QLRectTool::setupSketcherBlockForRectCreationViaDoubleClick(
    LongEllipSketchBlock* block, const CoordPoint& firstPoint)
{
    float width = 0, height = 0;
    if (!block || !AskShapeSize(activeLayer(), ToolString("Rectangle"), &width, &height))
        return false;
    // The flag keeps updateSketcherBlock from showing the size palette for a point the mouse is
    // not at.
    m_creatingObjectViaDoubleClick = true;
    block->fMethod = 0;
    block->fAnchor = firstPoint;
    // Half the typed size is added to the centre because the centred mode doubles it again: width
    // 60 and height 20 give a point 30 across and 10 down.
    updateSketcherBlock(block, CoordPoint(firstPoint.v + height / 2, firstPoint.h + width / 2));
    m_creatingObjectViaDoubleClick = false;
    return true;
}

void QLRectTool::updateSketcherBlock(GenericSketcherBlock* base, const CoordPoint& point)
{
    // The cast relies on the caller passing the LongEllipSketchBlock that doItsStuff gave to the
    // modal loop.
    auto* block = static_cast<LongEllipSketchBlock*>(base);
    if (!block)
        return;
    TrackEllipSketchBlock(block, point, activeLayer(), frame());
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive() && !m_creatingObjectViaDoubleClick)
        palette.showRectSizeForLocation(point, block->fExtent.Width(), block->fExtent.Height());
}

void QLRectTool::updateFeedbackForSketcherBlock(GenericSketcherBlock* block)
{
    if (block)
        InvalidateSketchFeedback(overlayView(), activeLayer(),
            static_cast<LongEllipSketchBlock*>(block)->fExtent, scrollOffset());
}

void QLRectTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    if (!m_feedbackParams)
        return;
    const CoordRect& r = m_feedbackParams->fExtent;
    // Until the mouse has moved in both directions the extent has no area, and nothing is
    // previewed.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    CQLRectangle preview(*m_feedbackParams);
    DrawSketchFeedback(context, frame(), activeLayer(), &preview, scrollOffset());
}

void RegisterRectTool()
{
    // The tool has to be created by make_shared or another shared owner, since weak_from_this in
    // doItsStuff yields null without one.
    QLToolsController::registerToolClass(QStringLiteral("QLRectTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRectTool>(view, frame);
        });
}
