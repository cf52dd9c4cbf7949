#pragma once

#include "engine/geometry/CoordRect.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"

#include <cstdint>

// The resize feedback record of specific Beziers.
struct ResizeFeedbackParamsBezier : ResizeFeedbackParams {
    // Fills the block from the shape's points around the dragged handle (fShape, fHandle).
    void Setup();

    BezierNeighbourhoodBlock fBezier;
};

// The neighbourhood of the point handle - 1 of a shape whose type 129 marks anchors.
void SetupBezierNeighbourhood(
    BezierNeighbourhoodBlock* block, CQLShape* shape, int handle, bool constrain);

// The resize feedback record of groups and meta-polygons: the exact extent of the members,
// the empty rectangle when nothing was measured.
struct ResizeFeedbackParamsGroup : ResizeFeedbackParams {
    CoordRect fGroupExtent = kEmptyBounds;
};
