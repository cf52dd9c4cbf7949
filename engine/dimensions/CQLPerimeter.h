#pragma once

#include "engine/dimensions/CQLDependentValueShape.h"

class Layer;

// The label that shows a perimeter or length of the shape it measures.
class CQLPerimeter : public CQLDependentValueShape {
public:
    static constexpr int kTypeId = 75;

    CQLPerimeter();
    CQLPerimeter(const CQLPerimeter& other);
    CQLPerimeter(LStream* stream, int type);
    CQLPerimeter(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLPerimeter() override;

    int32_t GetLinkKey() const override { return kPerimeterLinkKey; }
    void ComputeValue(CQLShape* shape, ValueLabelInfo* info) const override;
    CQLDependentValueShape* MakeEmpty() const override;

    // A new label for the shape from the info, attached, shown and placed at the info's
    // label point; not yet in the shape's link table. fontName and fontSize: the document's
    // default text.
    static CQLPerimeter* CreateFromInfo(
        CQLShape* shape, const ValueLabelInfo& info, const std::string& fontName, float fontSize);
};
