/*
 * Compares two dimension formats field by field, with each tolerance text compared as the number
 * it reads as, so differently typed tolerances can still match.
 */
#include "ui/dialogs/DimensionFormatParams.h"

namespace {

float ToleranceValue(const QString& text)
{
    bool ok = false;
    // toFloat reads the C locale, so "0.50" gives 0.5 while "0,5" fails.
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

} // namespace

bool AreDimensionFormatsEqual(const DimensionFormatParams& a, const DimensionFormatParams& b)
{
    return a.fTextDisplayType == b.fTextDisplayType && a.fToleranceType == b.fToleranceType
        && a.fLeaderType == b.fLeaderType && a.fRDSymbolType == b.fRDSymbolType
        && a.fTextCentered == b.fTextCentered && a.fTextFramed == b.fTextFramed
        && a.fWitnessLines == b.fWitnessLines && a.fArrowsInside == b.fArrowsInside
        && ToleranceValue(a.fTolerance1) == ToleranceValue(b.fTolerance1)
        && ToleranceValue(a.fTolerance2) == ToleranceValue(b.fTolerance2);
}
