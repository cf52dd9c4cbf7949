/*
 * Fills a dimension standard with inch or millimetre defaults, compares two standards and converts
 * one between the systems. The type field tells which unit the eight lengths are in, so it must
 * change together with them.
 */
#include "engine/dimensions/DimStd.h"

#include "engine/dimensions/Units.h"

#include <cstring>
#include <initializer_list>

// The record has no padding, so its bytes are its fields.
static_assert(sizeof(DimStd) == 80);

bool DimStd::operator==(const DimStd& other) const
{
    // Bitwise comparison is stricter than comparing numbers: 0.0 and -0.0 differ here.
    return std::memcmp(this, &other, sizeof(DimStd)) == 0;
}

void InitDimStd(DimStd& standard, bool metric)
{
    standard = DimStd {};
    standard.dsToleranceTextScale = 100;
    standard.dsToleranceSpaceScale = 100;
    if (metric) {
        standard.dsType = DimStd::kMetric;
        standard.dsWitnessExt = 3;
        standard.dsWitnessLineGap = 2;
        standard.dsDimDimTextGap = 1;
        standard.dsLeaderLen = 3;
        standard.dsOutsideLineLen = 6;
        standard.dsCircleCenterLen = 6;
        standard.dsCircleCenterGap = 2;
        standard.dsCenterExt = 3;
    } else {
        standard.dsType = DimStd::kEnglish;
        standard.dsWitnessExt = 0.125;
        standard.dsWitnessLineGap = 0.0625;
        standard.dsDimDimTextGap = 0.0625;
        standard.dsLeaderLen = 0.125;
        standard.dsOutsideLineLen = 0.25;
        standard.dsCircleCenterLen = 0.25;
        standard.dsCircleCenterGap = 0.0625;
        standard.dsCenterExt = 0.125;
    }
}

void ConvertDimStdToUnits(DimStd& standard, int unitCode)
{
    const bool metric = (unitCode & kEnglishUnitBits) == 0;
    // This test keeps a repeated call from scaling the lengths twice.
    if (standard.dsType == (metric ? DimStd::kMetric : DimStd::kEnglish))
        return;
    const bool wasEnglish = standard.dsType == DimStd::kEnglish;
    // The second factor is 1/25.4 rounded. Conversion doesn't swap one set of defaults for the
    // other: an English extension of 0.125 becomes 3.175, not the metric default 3.
    const double factor = wasEnglish ? 25.4 : 0.03937007874015748;
    for (double* length : {&standard.dsWitnessExt, &standard.dsWitnessLineGap,
             &standard.dsDimDimTextGap, &standard.dsLeaderLen, &standard.dsOutsideLineLen,
             &standard.dsCircleCenterLen, &standard.dsCircleCenterGap, &standard.dsCenterExt})
        *length *= factor;
    standard.dsType = wasEnglish ? DimStd::kMetric : DimStd::kEnglish;
}
