#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordPoint.h"

// Mirrors shapes: horizontally (-701) or vertically (any other command) about the axis whose
// doubled coordinates are the mirror sums. A shape without an owner stores the sums of its
// own box before mirroring, which its members then reuse.
class FlipAction : public DestructiveAction {
public:
    FlipAction(Layer* layer, int16_t command, const CoordPoint& mirrorSums = CoordPoint());

    CoordPoint fMirrorSums; // v sum, h sum
};
