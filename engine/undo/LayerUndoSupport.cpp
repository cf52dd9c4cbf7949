/*
 * Deletes a detached layer, first cutting it off from its shapes when they must outlive it.
 */
#include "engine/undo/LayerUndoSupport.h"

#include "engine/document/Layer.h"

void DeleteDetachedLayer(Layer* layer, bool withShapes)
{
    if (!layer)
        return;
    if (!withShapes) {
        // Both ends are cleared before Clear runs, so that it finds no shapes in the list.
        layer->fFirstShape = nullptr;
        layer->fLastShape = nullptr;
    }
    Layer::Clear(layer, withShapes, true);
    delete layer;
}
