#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordPoint.h"

// Mirrors shapes: horizontally (-701) or vertically (any other command) about the axis whose
// doubled coordinates are the mirror sums. A shape without an owner stores the sums of its
// own box before mirroring, which its members then reuse.
class FlipAction : public DestructiveAction {
public:
    static constexpr int16_t kHorizontal = -701;
    static constexpr int16_t kVertical = -702;

    FlipAction(Layer* layer, int16_t command, const CoordPoint& mirrorSums = CoordPoint());

    // Mirrors the shape by its Flip; a free datum is mirrored with it, another re-derived.
    int ApplyToShape(CQLShape* shape) override;

    CoordPoint fMirrorSums; // v sum, h sum
};
