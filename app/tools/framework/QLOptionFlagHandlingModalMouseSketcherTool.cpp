/*
 * Runs the shared tracking loop with Option-following switched on, and always allows Option-click
 * cancelling, whatever the caller passed for it.
 */
#include "app/tools/framework/QLOptionFlagHandlingModalMouseSketcherTool.h"

int QLOptionFlagHandlingModalMouseSketcherTool::callModalLMouse(uint16_t snapControl,
    CoordPoint* prevPoint, CoordPoint* nextPoint, int16_t endPhase, GenericSketcherBlock* block,
    bool, bool allowMovingOutsideLimitRect, double timeOut)
{
    return runTrackingLoop(snapControl, prevPoint, nextPoint, endPhase, block, true,
        allowMovingOutsideLimitRect, timeOut, true);
}
