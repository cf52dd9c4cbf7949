#pragma once

#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"

// A document's dimension settings: an English and a metric standard, then the English and
// the metric set of formats (linear, radial, angular).
struct DimensionSettings {
    DimStd fEnglishStd;
    DimStd fMetricStd;
    DDimFormat fEnglishFormats[3];
    DDimFormat fMetricFormats[3];
};

// Both standards and both sets of formats at their defaults.
void InitDimensionSettings(DimensionSettings& settings);
