#pragma once

#include "engine/geometry/LongRatio.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/stream/ParallelAttr.h"

// The attributes of the shapes made of two parallel outlines, listed after their main base.
class CParallelMixIn {
public:
    ParallelAttr fParallelAttr;

protected:
    // The band joins a snapshot of the shape's attributes.
    void GetBandAttributes(ShapeAttributes* attributes) const
    {
        if (attributes) {
            attributes->fParallelAttr = fParallelAttr;
            attributes->fHasParallelAttr = 1;
        }
    }
    // Attributes of a shape without a band leave the band as it is.
    void SetBandAttributes(const ShapeAttributes& attributes)
    {
        if (attributes.fHasParallelAttr)
            fParallelAttr = attributes.fParallelAttr;
    }
    // The band of another band shape taken over; of this one, or of a shape without a band,
    // nothing.
    void CopyBandFrom(CQLShape* other);
    // The band's fill, as kind 2, to the callback when there is one.
    void EnumerateBandFillModel(const FillModelCallback& callback);
    void ScaleBandWidth(const LongRatio& ratio);
};
