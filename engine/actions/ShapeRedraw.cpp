/*
 * Converts a shape's redraw bounds to surface units and has its own layer repaint them.
 */
#include "engine/actions/ShapeRedraw.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

void InvalidateShape(CQLShape* shape)
{
    Layer* layer = LayerOfShape(shape, nullptr);
    if (!layer)
        return;
    layer->InvalidateRect(layer->ModelToSurfaceRect(shape->GetRedrawBounds()));
}
