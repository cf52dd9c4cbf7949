/*
 * Defaults the English members with the flag false and the metric ones with true.
 */
#include "engine/dimensions/DimensionSettings.h"

void InitDimensionSettings(DimensionSettings& settings)
{
    InitDimStd(settings.fEnglishStd, false);
    InitDimStd(settings.fMetricStd, true);
    InitDimFormat(settings.fEnglishFormats, false);
    InitDimFormat(settings.fMetricFormats, true);
}
