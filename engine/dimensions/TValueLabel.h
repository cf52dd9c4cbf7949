#pragma once

#include "engine/dimensions/CQLDependentValueShape.h"

// What the area and perimeter labels share, Label being the class itself: every constructor
// sets Label::kTypeId (a record read under another id is written back under it), and the
// empty copy and the label made from an info are Labels.
template <class Label> class TValueLabel : public CQLDependentValueShape {
public:
    TValueLabel() { fShapeType = Label::kTypeId; }
    TValueLabel(const TValueLabel& other)
        : CQLDependentValueShape(other)
    {
        fShapeType = Label::kTypeId;
    }
    TValueLabel(LStream* stream, int type)
        : CQLDependentValueShape(stream, type)
    {
        fShapeType = Label::kTypeId;
    }
    TValueLabel(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount)
        : CQLDependentValueShape(type, stream, colorTable, colorCount, dashTable, dashCount)
    {
        fShapeType = Label::kTypeId;
    }

    CQLDependentValueShape* MakeEmpty() const override { return new Label(); }

    // A new label for the shape from the info, attached, shown and placed at the info's
    // label point; not yet in the shape's link table. fontName and fontSize: the document's
    // default text.
    static Label* CreateFromInfo(
        CQLShape* shape, const ValueLabelInfo& info, const std::string& fontName, float fontSize)
    {
        auto* label = new Label();
        label->SetUpFromInfo(shape, info, fontName, fontSize);
        return label;
    }
};
