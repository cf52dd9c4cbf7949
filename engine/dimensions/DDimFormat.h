#pragma once

#include <cstdint>
#include <string>

// A dimension format: text placement, arrows, witness lines, tolerances, the radius or
// diameter symbol and the optional label. All zero and empty until set.
struct DDimFormat {
    enum : int16_t { kLinear = 0, kRadial = 1, kAngular = 2 };

    int16_t fToolType = 0; // which of the three formats of a set this is
    uint8_t fTextCentered = 0;
    uint8_t fTextFramed = 0;
    uint8_t fArrowsInside = 0;
    uint8_t fUseDimensionLabel = 0; // the label is shown instead of the measured value
    uint8_t fWitnessLines = 0;
    uint8_t fReservedFlag = 0;
    int16_t fTextDisplayType = 0;
    int16_t fLeaderType = 0;
    int16_t fRDSymbolType = 0; // 0 none, 1 before the value, 2 after it
    int16_t fToleranceType = 0; // 0 none, 1 symmetric, 2 plus and minus, 3 limits
    double fTolerance1 = 0;
    double fTolerance2 = 0;
    std::string fLabel; // UTF-8
    int64_t fReserved = 0;
};

// The linear, radial and angular default formats of the English or the metric set.
void InitDimFormat(DDimFormat (&formats)[3], bool metric);
