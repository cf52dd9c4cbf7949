#pragma once

#include <cstdint>

// A dimension standard: the page lengths of witness lines, leaders and centre marks (inches
// for an English standard, millimetres for a metric one) and the proportions of tolerance
// texts.
struct DimStd {
    enum : int16_t { kEnglish = 0, kMetric = 1 };

    int16_t dsType = 0;
    int16_t dsReserved1 = 0;
    int32_t dsReserved2 = 0;
    double dsWitnessExt = 0;
    double dsWitnessLineGap = 0;
    double dsDimDimTextGap = 0;
    double dsLeaderLen = 0;
    double dsOutsideLineLen = 0;
    int32_t dsToleranceTextScale = 0; // percent of the font size
    int32_t dsToleranceSpaceScale = 0; // percent of the tolerance line height
    double dsCircleCenterLen = 0;
    double dsCircleCenterGap = 0;
    double dsCenterExt = 0;

    // Every field, the reserved ones included, equal bit for bit.
    bool operator==(const DimStd& other) const;
    bool operator!=(const DimStd& other) const { return !(*this == other); }
};

// The English ("ANSI", inches) or the metric default standard.
void InitDimStd(DimStd& standard, bool metric);

// Brings the standard into the unit code's system (metric when the code has none of the
// English bits): the eight lengths are converted between inches and millimetres and the type
// flips. A standard already in that system is left alone.
void ConvertDimStdToUnits(DimStd& standard, int unitCode);
