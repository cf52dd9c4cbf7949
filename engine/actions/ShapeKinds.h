#pragma once

#include <cstdint>

class CQLShape;
class Layer;

// Shape type ids the visitors tell apart.
enum : int32_t {
    kLineKind = 1,
    kTextKind = 41,
    kGroupKind = 51,
    kMetaPolyKind = 53,
    kViewPortKind = 60,
    kAreaValueKind = 74,
    kPerimeterValueKind = 75,
    kDimensionTextKind = 79,
    kDimensionLineKind = 90,
};

inline bool IsGroupOrMetaPoly(int32_t type)
{
    return type == kGroupKind || type == kMetaPolyKind;
}
inline bool IsValueKind(int32_t type)
{
    return type == kAreaValueKind || type == kPerimeterValueKind;
}
// The dimensions of types 65 to 70 and 72.
inline bool IsDimensionKind(int32_t type)
{
    return (type >= 65 && type <= 70) || type == 72;
}

// Area and perimeter values, dimension texts and dimension line shapes.
bool IsAnnotationShape(CQLShape* shape);
// The label of an annotation shape: a value or a dimension text is its own label, a dimension
// line shape's label is its text. Null for other shapes.
CQLShape* GetAnnotationLabel(CQLShape* shape);
// What an annotation shape is selected with: a value itself, a dimension text's owner (the
// dimension or value it belongs to), a dimension line shape's text.
CQLShape* GetAnnotationPartner(CQLShape* shape);
// Whose extents a frame tests for an annotation shape: the value, the dimension text's owner,
// the dimension line shape's text.
CQLShape* GetRectTestObject(CQLShape* shape);
// The 16-bit label display flags (bit 1: selected with the partner; bits 6: shown parts;
// bit 4: stands for the measured shape).
uint16_t GetLabelFlags(CQLShape* label);
inline bool IsLabelShown(uint16_t flags)
{
    return (flags & 6) != 0;
}

// The text of a dimension line shape, answered by the dimension shapes once they install
// their answer; null without it.
void SetDimensionLineTextQuery(CQLShape* (*query)(CQLShape* dimensionLine));
CQLShape* QueryDimensionLineText(CQLShape* dimensionLine);

// The layer a shape belongs to, or the fallback.
Layer* LayerOfShape(CQLShape* shape, Layer* fallback);
// The hit margin: 4 surface units in drawing units of the shape's layer (or the fallback).
float HitTolerance(CQLShape* shape, Layer* fallback);

// The hit margin kept for the last surface asked, for walks over many shapes of one layer.
class HitToleranceCache {
public:
    float Get(CQLShape* shape, Layer* fallback);

private:
    const void* fSurface = nullptr;
    float fValue = 0;
    bool fValid = false;
};
