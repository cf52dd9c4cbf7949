/*
 * Resets the three formats of a set, one per tool type, and gives them defaults, a few of which
 * depend on the tool type and on metric.
 */
#include "engine/dimensions/DDimFormat.h"

void InitDimFormat(DDimFormat (&formats)[3], bool metric)
{
    for (int16_t i = 0; i < 3; ++i) {
        DDimFormat& f = formats[i];
        f = DDimFormat {};
        f.fToolType = i;
        f.fArrowsInside = 1;
        f.fWitnessLines = 1;
        f.fTextDisplayType = metric && i != DDimFormat::kAngular ? 2 : 0;
        f.fLeaderType = !metric && i == DDimFormat::kRadial ? 1 : 0;
        f.fRDSymbolType = i == DDimFormat::kRadial ? 1 : 0;
        f.fTolerance1 = 0.5;
        f.fTolerance2 = 0.5;
    }
}
