#pragma once

#include "engine/geometry/CoordRect.h"
#include "engine/shapes/SketcherBlocks.h"

#include <cstdint>

// The segment of a Bezier that a handle drag changes and the segment beside it.
struct BezierNeighbourhoodBlock {
    int64_t fFirstIndex = 0; // the first point of the first segment
    CoordPoint fSegment[4];
    CoordPoint fNeighbour[3]; // after its first anchor
    uint8_t fConstrain = 0;
    uint8_t fNoNeighbour = 0;
};

// The resize feedback record of specific Beziers.
struct ResizeFeedbackParamsBezier : ResizeFeedbackParams {
    BezierNeighbourhoodBlock fBezier;
};

// The resize feedback record of groups and meta-polygons: the exact extent of the members,
// the empty rectangle when nothing was measured.
struct ResizeFeedbackParamsGroup : ResizeFeedbackParams {
    CoordRect fGroupExtent = kEmptyBounds;
};
