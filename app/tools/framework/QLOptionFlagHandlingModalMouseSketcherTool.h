#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"

// A modal tool whose construction method follows Option during the drag: the block's
// fMethod is 0 with Option held and 1 without, and the feedback is redrawn when it changes.
class QLOptionFlagHandlingModalMouseSketcherTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    int callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint, CoordPoint* nextPoint,
        int16_t endPhase, GenericSketcherBlock* block, bool allowOptionClickCancelling,
        bool allowMovingOutsideLimitRect, double timeOut) override;
};
