/*
 * Resolves a fill to nothing, a colour or an entry of the pattern list, and holds the one grey
 * mode pattern shared by all callers.
 */
#include "engine/imaging/CGenericPattern.h"

#include "engine/stream/FillModel.h"

namespace {
// Null until installed, and not deleted here: the installer keeps it alive.
CGenericPattern* gGreyModePattern = nullptr;
}

CGenericPattern::~CGenericPattern() = default;

bool CGenericPattern::IsEqual(const CGenericPattern& other) const
{
    return this == &other;
}

short ResolveFillModel(TDynamicArray<CGenericPattern*>* patterns, const FillModel* fill,
    RGBAColor* colourOut, CGenericPattern** patternOut)
{
    // Cleared first, so that it is non-null only when an entry was found.
    if (patternOut)
        *patternOut = nullptr;
    if (!fill || fill->fFillType == 0)
        return 0;
    if (fill->fFillType == 1) {
        if (colourOut) {
            // Only these three components are written; the caller sets the alpha.
            colourOut->red = fill->fRed;
            colourOut->green = fill->fGreen;
            colourOut->blue = fill->fBlue;
        }
        return 1;
    }
    // Without patternOut the answer depends on the index alone and the list is not consulted.
    // Otherwise indices count from 1, so index 1 takes entry 0.
    if (!patternOut || fill->fFillIndex == 0)
        return fill->fFillIndex != 0 ? 2 : 0;
    // A reference past the list (or before it) names no pattern: nothing is painted.
    if (!patterns || fill->fFillIndex < 0 || uint64_t(fill->fFillIndex) > patterns->GetCount())
        return 0;
    *patternOut = (*patterns)[uint64_t(fill->fFillIndex - 1)];
    return 2;
}

CGenericPattern* GetGreyModePattern()
{
    return gGreyModePattern;
}

void SetGreyModePattern(CGenericPattern* pattern)
{
    gGreyModePattern = pattern;
}
