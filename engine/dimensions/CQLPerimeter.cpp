#include "engine/dimensions/CQLPerimeter.h"

#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"

CQLPerimeter::CQLPerimeter()
{
    fShapeType = kTypeId;
}

CQLPerimeter::CQLPerimeter(const CQLPerimeter& other)
    : CQLDependentValueShape(other)
{
    fShapeType = kTypeId;
}

CQLPerimeter::CQLPerimeter(LStream* stream, int type)
    : CQLDependentValueShape(stream, type)
{
    fShapeType = kTypeId;
}

CQLPerimeter::CQLPerimeter(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLDependentValueShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    fShapeType = kTypeId;
}

CQLPerimeter::~CQLPerimeter() = default;

void CQLPerimeter::ComputeValue(CQLShape* shape, ValueLabelInfo* info) const
{
    ComputePerimeterValue(shape, info);
}

CQLDependentValueShape* CQLPerimeter::MakeEmpty() const
{
    return new CQLPerimeter();
}

CQLPerimeter* CQLPerimeter::CreateFromInfo(
    CQLShape* shape, const ValueLabelInfo& info, const std::string& fontName, float fontSize)
{
    auto* label = new CQLPerimeter();
    label->SetUpFromInfo(shape, info, fontName, fontSize);
    return label;
}
