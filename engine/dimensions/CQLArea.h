#pragma once

#include "engine/dimensions/CQLDependentValueShape.h"

class Layer;

// The label that shows an area of the shape it measures.
class CQLArea : public CQLDependentValueShape {
public:
    static constexpr int kTypeId = 74;

    CQLArea();
    CQLArea(const CQLArea& other);
    CQLArea(LStream* stream, int type);
    CQLArea(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLArea() override;

    int32_t GetLinkKey() const override { return kAreaLinkKey; }
    void ComputeValue(CQLShape* shape, ValueLabelInfo* info) const override;
    CQLDependentValueShape* MakeEmpty() const override;

    // A new label for the shape from the info, attached, shown and placed at the info's
    // label point; not yet in the shape's link table. fontName and fontSize: the document's
    // default text.
    static CQLArea* CreateFromInfo(
        CQLShape* shape, const ValueLabelInfo& info, const std::string& fontName, float fontSize);

protected:
    void DrawAfterText(
        IS* is, const CoordRect& surfaceRect, const CoordPoint& textOrigin) override;
};
