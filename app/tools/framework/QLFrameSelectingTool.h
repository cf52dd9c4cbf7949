#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"

// The frame-select block: the head, the anchor and the current corner.
struct FrameSelectSketcherBlock : AdvancedGenericSketcherBlock {
    CoordPoint fAnchor;
    CoordPoint fCorner;
};

// A modal tool that drags a rubber-band rectangle.
class QLFrameSelectingTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;

    // Follows the mouse from the first point until it goes up; answers whether a rectangle
    // larger than 4 by 4 units was drawn (else the rectangle is empty at the first point).
    bool frameSelectWithFirstPoint(
        const CoordPoint& firstPoint, bool snap, double timeOut, CoordRect* outSelectionRect);
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
};
