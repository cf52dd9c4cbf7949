#pragma once

#include "engine/geometry/GridDivisions.h"

#include <cstdint>
#include <vector>

// The grid and ruler division levels of a frame at one zoom, with the spacings and dash
// patterns the grid is drawn with.
struct GridTable {
    GridDivisions fDivisions {};

    int32_t fMajorPixels = 0; // 0: no grid
    float fFineSpacing = 0;
    float fMidSpacing = 0;
    int16_t fMidsPerMajor = 0;
    int16_t fFinesPerMid = 0;
    int16_t fUnitsPerFine = 0;
    int16_t fUnitsPerMid = 0;
    uint8_t fSubdivided = 0;
    int32_t fUnitsPerMajor = 0; // level-0 steps in one major step
    std::vector<double> fFineDash;
    std::vector<double> fMidDash;
    std::vector<double> fMajorDash;
};
