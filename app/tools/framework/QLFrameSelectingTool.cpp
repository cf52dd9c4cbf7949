/*
 * Drags out a selection rectangle by running the inherited mouse loop until the button goes up,
 * with the block carrying the two corners through it.
 */
#include "app/tools/framework/QLFrameSelectingTool.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"

bool QLFrameSelectingTool::frameSelectWithFirstPoint(
    const CoordPoint& firstPoint, bool snap, double timeOut, CoordRect* outSelectionRect)
{
    // With the left button already up there is no release to wait for. The output rectangle is
    // left untouched here and when the loop is cancelled, times out or ends at the first point.
    if (!(AppKitServices::eventSource().pressedMouseButtons() & 1))
        return false;
    FrameSelectSketcherBlock block;
    block.fAnchor = firstPoint;
    block.fCorner = firstPoint;
    CoordPoint previous = firstPoint;
    CoordPoint next = firstPoint;
    const int result = callModalLMouse(snap ? 63 : 4, &previous, &next, 2, &block, true, true, timeOut);
    removeOverlayeView();
    if (result != 0 || next == firstPoint)
        return false;
    const CoordRect r = PointsToCoordRect(block.fAnchor, block.fCorner);
    // Both sides must be small to count as a click: 4 by 3 is refused, 5 by 1 is accepted.
    if (r.right - r.left <= 4 && r.bottom - r.top <= 4) {
        if (outSelectionRect)
            *outSelectionRect = CoordRect(firstPoint.v, firstPoint.h, firstPoint.v, firstPoint.h);
        return false;
    }
    if (outSelectionRect)
        *outSelectionRect = r;
    return true;
}

void QLFrameSelectingTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    // The cast requires the block passed in by frameSelectWithFirstPoint.
    static_cast<FrameSelectSketcherBlock*>(block)->fCorner = point;
}
