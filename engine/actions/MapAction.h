#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"

// Maps shapes from a source box into a destination box (signed mapping may mirror).
class MapAction : public DestructiveAction {
public:
    MapAction(
        Layer* layer, const CoordRect& source, const CoordRect& destination, uint8_t signedMapping);

    int ApplyToShape(CQLShape* shape) override;

    CoordRect fSrcRect;
    CoordRect fDstRect;
    uint8_t fMode;
    // The text-size ratio the mapping applies, left here for mapping back.
    LongRatio fTextRatio {1, 1};
};
