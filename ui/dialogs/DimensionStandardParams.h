#pragma once

#include <QString>

// The ten measurements of a dimension standard and its two titles, as texts.
struct DimensionStandardParams {
    QString currentStandardTitle;
    QString inchesTitle;
    QString witnessExtensionStr;
    QString witnessLineGapStr;
    QString dimensionTextGapStr;
    QString leaderLengthStr;
    QString outsideLineLengthStr;
    QString toleranceTextScaleStr;
    QString toleranceSpaceScaleStr;
    QString circleCenterLengthStr;
    QString circleCenterGapStr;
    QString circleCenterExtensionStr;

    DimensionStandardParams copy() const { return *this; }
};
