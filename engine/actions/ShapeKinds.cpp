/*
 * Answers what kind of annotation a shape is, which shape stands for it, and which layer and hit
 * margin apply to it. The lookups return null for a null shape or a type they don't cover. Text
 * lookups for dimension lines go through a function pointer installed at run time.
 */
#include "engine/actions/ShapeKinds.h"

#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

namespace {
// Shared by the whole program; a later SetDimensionLineTextQuery replaces the earlier answer.
CQLShape* (*gDimensionLineText)(CQLShape*) = nullptr;
} // namespace

bool IsAnnotationShape(CQLShape* shape)
{
    if (!shape)
        return false;
    const int32_t t = shape->fShapeType;
    return IsValueKind(t) || t == kDimensionTextKind || t == kDimensionLineKind;
}

CQLShape* GetAnnotationLabel(CQLShape* shape)
{
    if (!shape)
        return nullptr;
    const int32_t t = shape->fShapeType;
    if (IsValueKind(t) || t == kDimensionTextKind)
        return shape;
    if (t == kDimensionLineKind)
        return QueryDimensionLineText(shape);
    return nullptr;
}

CQLShape* GetAnnotationPartner(CQLShape* shape)
{
    if (!shape)
        return nullptr;
    const int32_t t = shape->fShapeType;
    if (IsValueKind(t))
        return shape;
    if (t == kDimensionTextKind)
        return QueryStringTarget(shape);
    if (t == kDimensionLineKind)
        return QueryDimensionLineText(shape);
    return nullptr;
}

CQLShape* GetRectTestObject(CQLShape* shape)
{
    return GetAnnotationPartner(shape);
}

uint16_t GetLabelFlags(CQLShape* label)
{
    return QueryDimFlags(label);
}

void SetDimensionLineTextQuery(CQLShape* (*query)(CQLShape*))
{
    gDimensionLineText = query;
}

CQLShape* QueryDimensionLineText(CQLShape* dimensionLine)
{
    return (dimensionLine && gDimensionLineText) ? gDimensionLineText(dimensionLine) : nullptr;
}

Layer* LayerOfShape(CQLShape* shape, Layer* fallback)
{
    if (shape) {
        // The cast gives null for a surface manager that is not a Layer, and the fallback is used
        // then too.
        if (auto* layer = dynamic_cast<Layer*>(shape->GetSurfaceManager()))
            return layer;
    }
    return fallback;
}

float HitTolerance(CQLShape* shape, Layer* fallback)
{
    Layer* layer = LayerOfShape(shape, fallback);
    // Without a layer there is no scale, so the 4 units are taken as drawing units.
    return layer ? layer->SurfaceToModelLength(4) : 4.0f;
}

float HitToleranceCache::Get(CQLShape* shape, Layer* fallback)
{
    // The stored surface manager is the key: one read, no call.
    const void* surface = shape ? static_cast<const void*>(shape->fSurfaceManager) : nullptr;
    // fValid is needed because a null surface is a possible key. The margin is not recomputed
    // while the surface stays the same, so a cache must not be kept across a change of the layer's
    // scale.
    if (!fValid || surface != fSurface) {
        fSurface = surface;
        fValue = HitTolerance(shape, fallback);
        fValid = true;
    }
    return fValue;
}
