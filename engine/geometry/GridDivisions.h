#pragma once

#include "engine/geometry/LongRatio.h"

#include <cstdint>

// The steps that subdivide a drawing unit on rulers and grids, smallest first.
struct GridDivisions {
    static constexpr int kMaxDivisions = 10;

    int64_t fCount; // divisions found, 0 to 10
    int64_t fMajorIndex; // left to the caller
    float fError; // relative rounding error of the first spacing
    LongRatio fLevelRatio[kMaxDivisions]; // each step as a reduced fraction of the unit
    float fLevelSpacing[kMaxDivisions]; // each step's on-screen size in whole pixels
    bool fLevelWhole[kMaxDivisions]; // a whole decimal step
};

void BuildGridDivisions(GridDivisions& out, int16_t unitCode, LongRatio scale, int lowPower,
    int highPower, float resolution, float minPixels, float maxPixels);

// b divided by a, reduced.
LongRatio LongRatioQuotient(LongRatio a, LongRatio b);
