/*
 * Creates rounded rectangles, either by dragging from corner to corner or from a size dialog
 * opened by a double-click. A sketch block on the stack of the mouse-down handler carries the
 * anchor, extent, corner sizes, pen and fill through the whole gesture. While the modal mouse loop
 * runs, the tool holds a pointer to that block so the overlay can draw a preview from it. Drag and
 * dialog both size the block by the same update method, and a finished block becomes one shape
 * that is saved to the active layer.
 */
#include "app/tools/creation/QLRoundRectTool.h"

#include "app/tools/QLCreateShapeDialogs.h"
#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Corner sizes for a box: type 3 half of each side, the others half of the smaller side.
void SetDefaultCorners(LongRndRectInfo* block, float width, float height)
{
    // Signs are dropped because a size measured from the anchor can run up or to the left.
    width = std::fabs(width);
    height = std::fabs(height);
    if (block->fCornerType == 3) {
        block->fCornerWidth = width / 2;
        block->fCornerHeight = height / 2;
    } else {
        // A 100 by 40 box gets 20 for both sizes here, whereas type 3 would give it 50 and 20.
        block->fCornerWidth = block->fCornerHeight = std::min(width, height) / 2;
    }
}

} // namespace

// Id -353 gives type 3 and -352 gives type 2; any other id, -351 included, falls through to type
// 1.
int32_t QLRoundRectTool::cornerForToolID(int64_t id)
{
    return id == -353 ? 3 : id == -352 ? 2 : 1;
}

bool QLRoundRectTool::doItsStuff(const ToolEvent& event)
{
    // Holds a reference to the tool for the whole call, so it survives if its owner lets go of it
    // while the dialog or mouse loop runs.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool inherited = QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    CDocument* document = layer->GetDocument();
    const CoordPoint anchor = initialLPointForEvent(event);

    // The block is local, so m_feedbackParams may point to it only until the gesture ends.
    LongRndRectInfo block;
    block.fCornerType = cornerForToolID(toolId());
    block.fPenModel = *document->GetPenModel();
    block.fFillModel = *document->GetFillModel();
    block.fPenShape = document->GetPenStyle();
    block.fPoints[0] = block.fPoints[1] = anchor;
    block.fExtent = CoordRect(anchor, anchor);
    m_feedbackParams = &block;
    CoordPoint previous = anchor;
    CoordPoint next = anchor;

    bool make = false;
    if (event.clickCount() == 2) {
        make = setupSketcherBlockForRoundRectCreationViaDoubleClick(&block);
    } else {
        setupOverlayView();
        QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
        palette.prepareToShowWithGlobalsManager(layer, view());
        const int result = callModalLMouse(63, &previous, &next, 2, &block, true, true, 0);
        palette.hide();
        removeOverlayeView();
        // The pointer ended where it started, so there is no rectangle to save. The second click
        // may have arrived during the loop, so the current event is checked for a double-click
        // before giving up.
        if (next == anchor) {
            const ToolEvent* current = AppKitServices::eventSource().currentEvent();
            if (current && current->clickCount() == 2)
                make = setupSketcherBlockForRoundRectCreationViaDoubleClick(&block);
        } else if (result == 0) {
            // The corners set during the drag follow the raw mouse distances, while Shift can
            // change the extent. They are worked out again from the final extent so that they fit
            // the saved box.
            SetDefaultCorners(&block, block.fExtent.Width(), block.fExtent.Height());
            make = true;
        }
    }
    // Must be cleared on both routes before the block goes out of scope, or the overlay would draw
    // from a dead stack object.
    m_feedbackParams = nullptr;

    if (make) {
        SaveCreatedShape(layer, new CQLRndRectangle(block));
        return true;
    }
    // Nothing was made. The delegate is told that the tool is done unless the base class handled
    // the event or a click is allowed to start a shape.
    if (!inherited && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return inherited;
}

// Returns false with the block untouched when there is no document, the dialog is cancelled or a
// size is not positive. On success the clicked point becomes the centre of the box.
bool QLRoundRectTool::setupSketcherBlockForRoundRectCreationViaDoubleClick(LongRndRectInfo* block)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document)
        return false;
    const DimUnitDS units = document->GetDimUnitDS();
    const bool elliptical = toolId() == -353;
    std::unique_ptr<QLCreateEllipticalRoundedRectDialog> ellipticalDialog;
    std::unique_ptr<QLCreateRoundedRectDialog> plainDialog;
    float width = 0;
    float height = 0;
    if (elliptical) {
        ellipticalDialog = QLCreateEllipticalRoundedRectDialog::make(units);
        if (!ellipticalDialog || ellipticalDialog->runModal() != 1)
            return false;
        width = ellipticalDialog->getWidth();
        height = ellipticalDialog->getHeight();
    } else {
        plainDialog = QLCreateRoundedRectDialog::make(units);
        if (!plainDialog || plainDialog->runModal() != 1)
            return false;
        width = plainDialog->getWidth();
        height = plainDialog->getHeight();
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(width > 0) || !(height > 0))
        return false;
    // Keeps updateSketcherBlock from showing the size palette. No return lies between here and the
    // reset below.
    m_creatingObjectViaDoubleClick = true;
    CoordPoint& first = block->fPoints[0];
    // The first corner has to move before the update, which reads fPoints[0] as the fixed corner.
    // A 100 wide, 40 high box clicked at v 200, h 300 runs from (180, 250) to (220, 350).
    first = CoordPoint(first.v - height / 2, first.h - width / 2);
    updateSketcherBlock(block, CoordPoint(first.v + height, first.h + width));
    if (elliptical) {
        const float xr = ellipticalDialog->getXr();
        const float yr = ellipticalDialog->getYr();
        if (xr > 0 && yr > 0) {
            // A corner size is twice the radius, limited to half the side: with a width of 100, a
            // radius of 10 gives 20 and a radius of 40 gives 50. Radii that are not positive leave
            // the defaults set by the update.
            block->fCornerWidth = std::min(2 * xr, width / 2);
            block->fCornerHeight = std::min(2 * yr, height / 2);
        }
    } else {
        const float radius = plainDialog->getRadius();
        if (radius > 0) {
            float size = 2 * radius;
            // If the doubled radius is too big for either side, both sizes drop to half the
            // smaller side. In a 100 by 40 box a radius of 15 asks for 30 and gets 20.
            if (size > width / 2 || size > height / 2)
                size = std::min(width, height) / 2;
            block->fCornerWidth = block->fCornerHeight = size;
        }
    }
    m_creatingObjectViaDoubleClick = false;
    return true;
}

void QLRoundRectTool::updateSketcherBlock(GenericSketcherBlock* base, const CoordPoint& point)
{
    auto* block = static_cast<LongRndRectInfo*>(base);
    if (!block)
        return;
    const CoordPoint first = block->fPoints[0];
    CoordRect r = SpanRect(first, point);
    block->fConstrained = (block->fModifierKey & ModifierFlag::Shift) ? 1 : 0;
    Layer* layer = activeLayer();
    const float scale = layer ? layer->GetScale() : 1;
    // The constraint is applied in scaled coordinates, so the rectangle and anchor are multiplied
    // by the layer scale and the result is divided back. The test for a positive scale also
    // protects that division.
    if (block->fConstrained && scale > 0) {
        CoordRect scaled = ScaleRect(r, scale);
        CoordRect result = scaled;
        TrackSketchRect(&scaled, false, true, true, frame(),
            CoordPoint(first.v * scale, first.h * scale), &result);
        r = ScaleRect(result, 1 / scale);
    }
    block->fPoints[1] = point;
    block->fExtent = r;
    const float dv = std::fabs(point.v - first.v);
    const float dh = std::fabs(point.h - first.h);
    SetDefaultCorners(block, dh, dv);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    // The palette is given radii, hence the halved corner sizes, and the raw drag distances as
    // width and height.
    if (palette.isActive() && !m_creatingObjectViaDoubleClick)
        palette.showRoundedRectSizeForLocation(
            point, block->fCornerType, dh, dv, block->fCornerWidth / 2, block->fCornerHeight / 2);
}

void QLRoundRectTool::updateFeedbackForSketcherBlock(GenericSketcherBlock* block)
{
    if (block)
        InvalidateSketchFeedback(overlayView(), activeLayer(),
            static_cast<LongRndRectInfo*>(block)->fExtent, scrollOffset());
}

// Draws a temporary shape built from the live block, so the preview uses the same class as the
// saved shape. Outside a gesture the pointer is null and nothing is drawn.
void QLRoundRectTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    if (!m_feedbackParams)
        return;
    CQLRndRectangle preview(*m_feedbackParams);
    DrawSketchFeedback(context, frame(), activeLayer(), &preview, scrollOffset());
}

void RegisterRoundRectTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLRoundRectTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRoundRectTool>(view, frame);
        });
}
