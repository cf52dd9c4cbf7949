/*
 * Extends a selection across annotation links. Values go through a SelectCommonAction on the top
 * owners; dimension texts and lines have their partner selected directly on the layer.
 */
#include "engine/actions/SelectDepShapeAction.h"

#include "engine/actions/FrameSelector.h"
#include "engine/actions/SelectCommonAction.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

SelectDepShapeAction::SelectDepShapeAction(Layer* layer)
    : NonDestructiveAction(0, layer, nullptr)
{
}

int SelectDepShapeAction::ApplyToShape(CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    Layer* layer = LayerOfShape(shape, fSrcLayer);
    // Values need their own branch because GetAnnotationPartner returns a value itself, not the
    // shape it measures.
    if (IsValueKind(type)) {
        SelectCommonAction select(kFrameSelectCommand, layer, kEmptyBounds);
        if (CQLShape* measured = QueryMeasuredShape(shape))
            select.FilterAndApply(measured->GetTopOwner());
        select.FilterAndApply(shape->GetTopOwner());
        return 0;
    }
    CQLShape* partner = nullptr;
    if (type == kDimensionTextKind || type == kDimensionLineKind)
        partner = GetAnnotationPartner(shape);
    // Without a layer or a partner, nothing is selected.
    if (partner && layer && !partner->IsSelected())
        layer->SelectShape(partner, true);
    return 0;
}
