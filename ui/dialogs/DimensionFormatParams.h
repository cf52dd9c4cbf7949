#pragma once

#include "ui/dialogs/DimensionStandardParams.h"

#include <QString>

#include <cstdint>

// One set of dimension format settings as the format dialog edits it; the tolerances are
// kept as number texts.
struct DimensionFormatParams {
    int16_t fTextDisplayType = 0;
    int16_t fToleranceType = 0;
    int16_t fLeaderType = 0;
    int16_t fRDSymbolType = 0;
    bool fTextCentered = false;
    bool fTextFramed = false;
    bool fWitnessLines = false;
    bool fArrowsInside = false;
    QString fTolerance1;
    QString fTolerance2;

    void revertToParams(const DimensionFormatParams& other) { *this = other; }
};

// Equal coded fields, and tolerance texts that read as equal numbers (a text that is not a
// number reads as 0).
bool AreDimensionFormatsEqual(const DimensionFormatParams& a, const DimensionFormatParams& b);

class QMenu;

// The format of one selected dimension with its standard and its round-off choice, as the
// dimension object format window edits it.
struct DimensionObjectFormatParams : DimensionFormatParams {
    int16_t fToolType = 0;
    QString fDimensionLabel;
    bool fUseDimensionLabel = false;
    int16_t fDimRoundOffIndex = 0;
    bool fIsEnglishMetric = false;
    DimensionStandardParams stdParams;
    // The window's round-off pop-up; not owned.
    QMenu* fRoundOffMenu = nullptr;
};
