#pragma once

#include "engine/shapes/CQLPolygonShape.h"

// Separate straight strokes, type 61: points 2k and 2k + 1 form stroke k; with an odd count the
// last point belongs to no stroke. Otherwise a polygon, with the polygon's record.
class CQLHatch : public CQLPolygonShape {
public:
    static constexpr int32_t kHatchTypeId = 61;

    CQLHatch();
    CQLHatch(const CQLHatch& other) = default;
    CQLHatch(LStream* stream, int type);

    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    // A hatch again, so that the copy draws as strokes.
    CQLShape* Clone(DuplicateAction* action) override;
};
