/*
 * Extends a selection from shapes to the area and perimeter values attached to them. ApplyToShape
 * filters by shape type, finds the layer and selects the values there; its result is 1 on every
 * path.
 */
#include "engine/actions/SelectAnnotationAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

namespace {

// The shapes that can carry area and perimeter values.
bool CarriesValues(int32_t type)
{
    switch (type) {
    case 1:
    case 3:
    case 4:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 31:
    case 32:
    case 53:
        return true;
    default:
        return false;
    }
}

} // namespace

SelectAnnotationAction::SelectAnnotationAction(Layer* layer)
    : NonDestructiveAction(0, layer, nullptr)
{
}

int SelectAnnotationAction::ApplyToShape(CQLShape* shape)
{
    if (!CarriesValues(shape->fShapeType))
        return 1;
    Layer* layer = LayerOfShape(shape, fSrcLayer);
    if (!layer)
        return 1;
    for (CQLShape* value : {shape->GetAttachedArea(), shape->GetAttachedPerimeter()}) {
        // A missing value, one already selected and one that has an owner are passed over.
        if (value && !value->IsSelected() && !value->GetOwner())
            layer->SelectShape(value, true);
    }
    return 1;
}
