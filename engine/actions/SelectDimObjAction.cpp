/*
 * Links dimension texts and dimension lines in a selection: a text brings in its owner, a line its
 * text. ApplyToShape returns 0 on every path.
 */
#include "engine/actions/SelectDimObjAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/actions/ShapeRedraw.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

SelectDimObjAction::SelectDimObjAction(Layer* layer)
    : NonDestructiveAction(kCommand, layer, nullptr)
{
}

int SelectDimObjAction::ApplyToShape(CQLShape* shape)
{
    Layer* layer = LayerOfShape(shape, fSrcLayer);
    if (!layer)
        return 0;
    if (shape->fShapeType == kDimensionTextKind) {
        CQLShape* owner = GetAnnotationPartner(shape);
        if (owner && !owner->IsSelected()) {
            // An owner is selected with false and then repainted by InvalidateShape, except when
            // it is an area value.
            layer->SelectShape(owner, false);
            if (owner->fShapeType != kAreaValueKind)
                InvalidateShape(owner);
        }
    } else if (shape->fShapeType == kDimensionLineKind) {
        CQLShape* text = GetAnnotationLabel(shape);
        if (text && !text->IsSelected())
            layer->SelectShape(text, true);
    }
    return 0;
}
