/*
 * Copies, enumerates and scales the band attributes that shapes with parallel outlines share.
 */
#include "engine/shapes/CParallelMixIn.h"

#include "engine/shapes/ParallelGeometry.h"

void CParallelMixIn::CopyBandFrom(CQLShape* other)
{
    // The cast crosses from CQLShape to a separate base and gives null without a band.
    if (auto* band = dynamic_cast<CParallelMixIn*>(other); band && band != this)
        fParallelAttr = band->fParallelAttr;
}

void CParallelMixIn::EnumerateBandFillModel(const FillModelCallback& callback)
{
    if (!callback)
        return;
    int kind = 2;
    callback(&fParallelAttr.fFillModel, &kind);
}

void CParallelMixIn::ScaleBandWidth(const LongRatio& ratio)
{
    fParallelAttr.fWidth *= RatioValue(ratio);
}
