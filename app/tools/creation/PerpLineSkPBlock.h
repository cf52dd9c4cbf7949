#pragma once

#include "engine/shapes/SketcherBlocks.h"

class CQLShape;

// The block of the constructed lines and of the parallel circle and arc: a line block (so it
// goes wherever a LongLineSkPBlock goes) with the picked edge, circle and shape.
struct PerpLineSkPBlock : LongLineSkPBlock {
    CoordPoint fEdgeStart;
    CoordPoint fEdgeEnd;
    CoordPoint fCenter;
    float fRadius = 0;
    int32_t fOtherTangent = 0; // 1 the second tangent from a point
    float fStartAngle = 0; // the parallel arc: the clicked arc's angles
    float fEndAngle = 0;
    float fSpare = 0;
    CQLShape* fShape = nullptr; // not owned
};
