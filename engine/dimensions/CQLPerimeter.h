#pragma once

#include "engine/dimensions/TValueLabel.h"

class Layer;

// The label that shows a perimeter or length of the shape it measures.
class CQLPerimeter : public TValueLabel<CQLPerimeter> {
public:
    static constexpr int kTypeId = 75;

    using TValueLabel::TValueLabel;

    int32_t GetLinkKey() const override { return kPerimeterLinkKey; }
    void ComputeValue(CQLShape* shape, ValueLabelInfo* info) const override;
};
