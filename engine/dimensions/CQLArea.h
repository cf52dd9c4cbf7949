#pragma once

#include "engine/dimensions/TValueLabel.h"

class Layer;

// The label that shows an area of the shape it measures.
class CQLArea : public TValueLabel<CQLArea> {
public:
    static constexpr int kTypeId = 74;

    using TValueLabel::TValueLabel;

    int32_t GetLinkKey() const override { return kAreaLinkKey; }
    void ComputeValue(CQLShape* shape, ValueLabelInfo* info) const override;

protected:
    void DrawAfterText(
        IS* is, const CoordRect& surfaceRect, const CoordPoint& textOrigin) override;
};
